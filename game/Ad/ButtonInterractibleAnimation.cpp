/*
 * Polls the button every frame and starts a two-step scale tween, up and then back to 1, when its
 * state changes from blocked to interactable.
 */
#include "game/Ad/ButtonInterractibleAnimation.h"

#include "engine/ui/Tween.h"

namespace Quorvale::Ad {

void ButtonInterractibleAnimation::Start() {
    button = gameObject()->GetComponent<Engine::UI::Button>();
}

void ButtonInterractibleAnimation::OnEnable() {
    // Clearing the flag makes the next Update see a fresh change. Until Start has set button, the
    // flag's initial false does the same job.
    if (button && button->interactable())
        lastFrameInterractible = false;
}

void ButtonInterractibleAnimation::Update() {
    if (!button)
        return;
    const bool now = button->interactable();
    if (!lastFrameInterractible && now)
        Pulse();
    lastFrameInterractible = now;
}

void ButtonInterractibleAnimation::Pulse() {
    ++pulses_;
    Engine::Transform* t = transform();
    Engine::UI::Tweens::Scale(t, Engine::Vector3(kPulseScale), kPulseSeconds)
        ->SetRealTime()
        .OnComplete([ref = Engine::Ref<Engine::Transform>(t)] {
            // The transform may be gone by the time the first tween completes, so it is looked up
            // again through the Ref.
            if (Engine::Transform* target = ref.get())
                Engine::UI::Tweens::Scale(target, Engine::Vector3(1.0f), kPulseSeconds)
                    ->SetRealTime();
        });
}

}  // namespace Quorvale::Ad
