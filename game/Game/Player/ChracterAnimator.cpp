/*
 * Maps one State to a set of animator parameters. Start looks up the control source and the
 * animator on the same object; SetState then writes the running, jumping and attacking flags in
 * each named state, so none lingers from the state before, and reads the stick only for Move.
 */
#include "game/Game/Player/ChracterAnimator.h"

namespace Quorvale::Game {

void ChracterAnimator::Start() {
    controlable = GetComponent<IControlable>();
    // The interface pointer is raw and cannot tell when its component is destroyed; the tracked
    // owner reference can, and SetState tests both.
    controlableOwner_ = dynamic_cast<Engine::Component*>(controlable);
    animator = GetComponent<Engine::Animator>();
    if (!animator) {
        Engine::Log::Warning("ChracterAnimator on '" + name() + "': no Animator on the object");
        return;
    }
    animator->SetBool(deathTriggerHash, false);
}

void ChracterAnimator::SetState(State state) {
    Engine::Animator* a = animator.get();
    if (!a)
        return;
    const bool hasControl = controlable && controlableOwner_;
    switch (state) {
        case State::Idle:
            // Character applies Idle on each idle physics step, so the random value is redrawn
            // every time.
            a->SetInteger(rndIntHash, Engine::Random::Range(0, 5));
            a->SetFloat(speedFloatHash, 0);
            a->SetFloat(turnFloatHash, 0);
            a->SetBool(attackingBoolHash, false);
            a->SetBool(runningBoolHash, false);
            a->SetBool(jumpingBoolHash, false);
            break;
        case State::Move:
            a->SetFloat(speedFloatHash, hasControl ? controlable->Vertical() : 0.0f);
            a->SetFloat(turnFloatHash, hasControl ? controlable->Horizontal() : 0.0f);
            a->SetBool(attackingBoolHash, false);
            // Move is applied on every driving step, so the trigger is set only on the change into
            // running; otherwise it would be raised again each step.
            if (!a->GetBool(runningBoolHash))
                a->SetTrigger(runTriggerHash);
            a->SetBool(runningBoolHash, true);
            a->SetBool(jumpingBoolHash, false);
            break;
        case State::Attack:
            a->SetInteger(rndIntHash, Engine::Random::Range(0, 3));
            a->SetFloat(speedFloatHash, 0);
            a->SetFloat(turnFloatHash, 0);
            a->SetBool(runningBoolHash, false);
            a->SetBool(jumpingBoolHash, false);
            if (!a->GetBool(attackingBoolHash))
                a->SetTrigger(attackTriggerHash);
            a->SetBool(attackingBoolHash, true);
            break;
        case State::Death:
            a->SetBool(deathTriggerHash, true);
            a->SetBool(runningBoolHash, false);
            a->SetBool(jumpingBoolHash, false);
            a->SetBool(attackingBoolHash, false);
            break;
        case State::Hit:
            a->SetFloat(speedFloatHash, 0);
            a->SetFloat(turnFloatHash, 0);
            a->SetBool(attackingBoolHash, false);
            a->SetBool(runningBoolHash, false);
            a->SetTrigger(getHitTriggerHash);
            a->SetBool(jumpingBoolHash, false);
            break;
        case State::InAir:
            a->SetInteger(rndIntHash, Engine::Random::Range(0, 5));
            a->SetFloat(speedFloatHash, 0);
            a->SetFloat(turnFloatHash, 0);
            a->SetBool(attackingBoolHash, false);
            a->SetBool(runningBoolHash, false);
            // Set without such a test, because Character applies InAir once per jump and not once
            // per step.
            a->SetTrigger(jumpTriggerHash);
            a->SetBool(jumpingBoolHash, true);
            break;
        default:
            break;
    }
}

}  // namespace Quorvale::Game
