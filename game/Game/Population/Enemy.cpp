/*
 * Decides what a street enemy does, while shared fighter helpers carry out the movement, strikes
 * and hits. Move makes the choice: without a target or with a far one it patrols, a near one is
 * chased, and one in reach is struck when CanAttack allows. SetState enters the chosen state, and
 * routines end the strike and give the body back. OnEnable clears the target that Start looks up,
 * so it has to run first.
 */
#include "game/Game/Population/Enemy.h"

#include "game/Game/Player/Character.h"
#include "game/Game/Population/PopulationSound.h"
#include "game/Game/Population/TrafficController.h"

namespace Quorvale::Game {

void Enemy::OnEnable() {
    direction = Engine::Random::value() > 0.5f ? MoveDirection::Forward : MoveDirection::Opposite;
    enemy = nullptr;
    currHealth = health;
}

void Enemy::Start() {
    if (setUpDone_)
        return;
    setUpDone_ = true;
    SetUpFighter(*this, speed);
    enemy = Engine::FindObjectOfType<Character>();
}

void Enemy::OnDisable() {
    StopAllCoroutines();
}

void Enemy::Move() {
    if (currHealth <= 0)
        return;
    if (!enemy || !IsInPursueRange(*this)) {
        SetState(State::Move);
        return;
    }
    const bool inAttackRange = IsInAttackRange(*this);
    if (currentState == State::Attacking)
        return;
    if (!inAttackRange) {
        SetState(State::Pursue);
        return;
    }
    if (CanAttack())
        SetState(State::Attack);
}

void Enemy::SetState(State newState) {
    currentState = newState;
    switch (newState) {
        case State::Idle:
            EnterIdle();
            break;
        case State::Move:
            // A true result turns the patrol round: an enemy walking Forward goes on as Opposite.
            if (EnterMove(*this, direction == MoveDirection::Forward))
                direction = direction == MoveDirection::Forward ? MoveDirection::Opposite
                                                                : MoveDirection::Forward;
            break;
        case State::Attack:
            BeginStrike(*this);
            Attack(damage);
            // Attack is over within this call: the nested change leaves currentState at Attacking,
            // which holds back a new strike on a target in range until the routine sets Idle.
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

void Enemy::Attack(float dmg) {
    Strike(controller.get(), dmg, "Enemy");
    StartCoroutine(PlaySound());
}

Engine::Routine Enemy::PlaySound() {
    co_await Engine::WaitSeconds(kStrikeSoundDelay);
    PopulationSound::Play(ATTACK_SND);
}

Engine::Routine Enemy::Attacking() {
    co_await Engine::WaitSeconds(kStrikeSeconds);
    SetState(State::Idle);
}

Engine::Routine Enemy::Death() {
    co_await Engine::WaitSeconds(kBodySeconds);
    GiveBack("Enemy");
}

void Enemy::GetHit(IDamagable* damager, float dmg) {
    const HitOutcome outcome = TakeHit(*this, controller.get(), damager, dmg, "Enemy");
    // Hits that do not kill end here; the killing one starts the body's timer before the kill is
    // reported.
    if (outcome != HitOutcome::Killed)
        return;
    SetState(State::Death);
    ReportKill(*this);
}

}  // namespace Quorvale::Game
