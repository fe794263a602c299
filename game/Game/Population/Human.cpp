/*
 * Runs a pedestrian as a small state machine: Move picks a state each frame from health, target
 * and distance, and SetState carries out its entry actions. Timed states end through coroutines: a
 * strike falls back to Idle, a death gives the object back. GetHit supplies the target that turns
 * the walker from patrol to fighting.
 */
#include "game/Game/Population/Human.h"

#include "game/Game/Population/PopulationSound.h"
#include "game/Game/Population/TrafficController.h"

namespace Quorvale::Game {

void Human::OnEnable() {
    direction = Engine::Random::value() > 0.5f ? MoveDirection::Forward : MoveDirection::Opposite;
    enemy = nullptr;
    currHealth = health;
}

void Human::Start() {
    if (setUpDone_)
        return;
    setUpDone_ = true;
    SetUpFighter(*this, speed);
}

void Human::OnDisable() {
    // A strike or body wait still pending must not resume once the object is enabled for another
    // use.
    StopAllCoroutines();
}

void Human::Move() {
    if (currHealth <= 0)
        return;
    if (!enemy) {
        // Entered anew on each frame without a target, because EnterMove is the patrol step
        // itself, not a one-time change.
        SetState(State::Move);
        return;
    }
    const bool inAttackRange = IsInAttackRange(*this);
    // Move changes nothing until Attacking() sets Idle, so one strike lasts its full 1.5 s.
    if (currentState == State::Attacking)
        return;
    if (inAttackRange) {
        if (CanAttack())
            SetState(State::Attack);
        return;
    }
    if (IsInPursueRange(*this))
        SetState(State::Pursue);
}

void Human::SetState(State newState) {
    currentState = newState;
    switch (newState) {
        case State::Idle:
            EnterIdle();
            break;
        case State::Move:
            if (EnterMove(*this, direction == MoveDirection::Forward))
                direction = direction == MoveDirection::Forward ? MoveDirection::Opposite
                                                                : MoveDirection::Forward;
            break;
        case State::Attack:
            BeginStrike(*this);
            Attack(damage);
            SetState(State::Attacking);
            break;
        case State::Death:
            EnterDeathPose();
            StartCoroutine(Death());
            break;
        case State::Pursue:
            EnterPursue(2 * speed);
            break;
        case State::Attacking:
            StartCoroutine(Attacking());
            break;
    }
}

void Human::Attack(float dmg) {
    Strike(controller.get(), dmg, "Human");
    PopulationSound::Play(ATTACK_SND);
}

Engine::Routine Human::Attacking() {
    co_await Engine::WaitSeconds(kStrikeSeconds);
    SetState(State::Idle);
}

Engine::Routine Human::Death() {
    co_await Engine::WaitSeconds(kBodySeconds);
    GiveBack("Human");
}

void Human::GetHit(IDamagable* damager, float dmg) {
    const HitOutcome outcome = TakeHit(*this, controller.get(), damager, dmg, "Human");
    if (outcome != HitOutcome::Killed)
        return;
    // Killed comes once per life, since TakeHit ignores hits at zero health or below, so the score
    // is added once.
    SetState(State::Death);
    ReportKill(*this);
}

}  // namespace Quorvale::Game
