/*
 * Holds animators in a flat list where each one remembers its own slot, so joining and leaving
 * need no search. Leaving only nulls the slot, which lets an animator unregister while LateFrame
 * is walking the list. LateFrame closes the holes after its pass.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/ViewRegistry.h"

namespace Engine {

AnimationSystem::~AnimationSystem() {
    // Animators that outlive the system must not call back into it from their destructor or
    // OnDisable.
    for (Animator* a : animators_)
        if (a) {
            a->system_ = nullptr;
            a->systemSlot_ = -1;
        }
}

AnimationSystem& AnimationSystem::Get() {
    return *Runtime::Current().GetOrAddSystem<AnimationSystem>();
}

void AnimationSystem::Register(Animator* a) {
    if (!a || a->systemSlot_ >= 0)
        return;
    a->system_ = this;
    a->systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(a);
}

void AnimationSystem::Unregister(Animator* a) {
    if (!a || a->system_ != this || a->systemSlot_ < 0)
        return;
    // Erasing here would shift later animators under a running pass and make their stored slots
    // wrong.
    animators_[static_cast<std::size_t>(a->systemSlot_)] = nullptr;
    a->systemSlot_ = -1;
    a->system_ = nullptr;
    dirty_ = true;
}

void AnimationSystem::LateFrame() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // What was drawn last frame decides which poses are worth writing (none: all of them).
    const ViewRegistry* views =
        Runtime::HasCurrent() ? Runtime::Current().GetSystem<ViewRegistry>() : nullptr;
    // Animators enabled during this pass wait for the next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a)
            continue;
        a->Evaluate(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? real : scaled,
                    a->WantsPose(views));
    }
    if (!dirty_)
        return;
    dirty_ = false;
    std::size_t w = 0;
    // Slides live entries down and rewrites their slots: A, null, C becomes A, C, with C moving
    // from slot 2 to slot 1.
    for (std::size_t r = 0; r < animators_.size(); ++r) {
        Animator* a = animators_[r];
        if (!a)
            continue;
        a->systemSlot_ = static_cast<int>(w);
        animators_[w++] = a;
    }
    animators_.resize(w);
}

}  // namespace Engine
