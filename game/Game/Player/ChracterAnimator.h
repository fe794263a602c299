#pragma once
// Turns the character's control state into parameters of the pig's animation controller.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "game/Game/Player/IControlable.h"

namespace Quorvale::Game {

class ChracterAnimator : public Engine::Component {
public:
    enum class State { Idle = 0, Move = 1, Attack = 2, Death = 3, Hit = 4, InAir = 5 };

    void Start() override;
    // Applies the parameter changes of the state; before the first frame it does nothing.
    void SetState(State state);

    IControlable* controlable = nullptr;
    Engine::Ref<Engine::Animator> animator;

    // Parameter ids, computed when the component is created.
    const int rndIntHash = Engine::Animator::StringToHash("Rnd");
    const int speedFloatHash = Engine::Animator::StringToHash("Speed");
    const int turnFloatHash = Engine::Animator::StringToHash("Turn");
    const int deadBoolHash = Engine::Animator::StringToHash("Dead");
    const int attackingBoolHash = Engine::Animator::StringToHash("Attacking");
    const int runningBoolHash = Engine::Animator::StringToHash("Running");
    const int jumpingBoolHash = Engine::Animator::StringToHash("Jumping");
    const int deathTriggerHash = Engine::Animator::StringToHash("Death");
    const int attackTriggerHash = Engine::Animator::StringToHash("Attack");
    const int getHitTriggerHash = Engine::Animator::StringToHash("GetHit");
    const int runTriggerHash = Engine::Animator::StringToHash("Run");
    const int jumpTriggerHash = Engine::Animator::StringToHash("Jump");

private:
    Engine::Ref<Engine::Component> controlableOwner_;
};

}  // namespace Quorvale::Game
