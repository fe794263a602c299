#pragma once
// An animation-state hook that switches the colliders of the animated object (and of its
// active children) off when the state is entered and back on when it is left, each by its
// switch. Exactly the colliders found at the entry are switched back on.
#include <vector>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Engine.h"

namespace Engine {
class Collider;
}

class NoCollidersBehavior : public Engine::StateMachineBehaviour {
public:
    bool enter = true;
    bool exit = true;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;

    std::size_t Found() const { return cap.size(); }

private:
    std::vector<Engine::Ref<Engine::Collider>> cap;
};
