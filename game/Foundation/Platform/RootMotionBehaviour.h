#pragma once
// An animation-state hook that switches the animation's root motion (whether the clip moves
// the object) when the state is entered and when it is left, each by its switch.
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

class RootMotionBehaviour : public Engine::StateMachineBehaviour {
public:
    bool OnEnter = false;
    bool RootMotionOnEnter = false;
    bool OnExit = false;
    bool RootMotionOnExit = false;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&) override {
        if (OnEnter)
            animator.SetApplyRootMotion(RootMotionOnEnter);
    }
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&) override {
        if (OnExit)
            animator.SetApplyRootMotion(RootMotionOnExit);
    }
};
