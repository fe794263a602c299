/*
 * Gathers the animated object's colliders when the state is entered and uses that same list when
 * it is left.
 */
#include "game/Foundation/Platform/NoCollidersBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

void NoCollidersBehavior::OnStateEnter(Engine::Animator& animator,
                                       const Engine::AnimatorStateInfo&) {
    // The list is rebuilt on each entry even when `enter` is off, because OnStateExit may still
    // enable what it holds.
    cap.clear();
    for (Engine::Collider* c : animator.gameObject()->GetComponentsInChildren<Engine::Collider>())
        cap.emplace_back(c);
    if (!enter)
        return;
    for (auto& ref : cap)
        if (Engine::Collider* c = ref.get())
            c->SetEnabled(false);
}

void NoCollidersBehavior::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&) {
    if (!exit)
        return;
    // A collider destroyed while the state played is simply gone.
    for (auto& ref : cap)
        if (Engine::Collider* c = ref.get())
            c->SetEnabled(true);
}
