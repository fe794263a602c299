#pragma once
// Hooks attached to a state of an animation controller. Every Animator that uses the
// controller gets its own instances (made from the state's factories), so a behaviour may
// keep per-model state.
namespace Engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // When the state becomes the destination of the machine (at the start of a blend).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
    // Every evaluation while the state is sampled.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
    // When the state stops being sampled (at the end of the blend that leaves it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/) {}
};

}  // namespace Engine
