/*
 * Runs a boss that stands until its target comes within pursuit range, then chases it at double
 * speed and strikes in reach. Update chooses, SetState enters the state, and routines end the
 * strike and remove the body. OnEnable clears the target and Start fills it in, so they must run
 * in that order. Start has no run-once guard and repeats its look-ups whenever it runs.
 */
#include "game/Game/Population/EnemyBoss.h"

#include "game/Game/Player/Character.h"
#include "game/Game/Population/PopulationSound.h"
#include "game/Game/Population/TrafficController.h"

namespace Quorvale::Game {

void EnemyBoss::OnEnable() {
    enemy = nullptr;
    currHealth = health;
}

void EnemyBoss::Start() {
    SetUpFighter(*this, speed);
    enemy = Engine::FindObjectOfType<Character>();
    // A controller that is already set is kept; otherwise the boss borrows one from the scene so
    // that its damage numbers have a popup.
    if (!controller)
        controller = Engine::FindObjectOfType<TrafficController>();
    if (!controller)
        Engine::Log::Warning("EnemyBoss '" + name() +
                             "': no traffic controller in the scene; its damage numbers are "
                             "not shown");
}

void EnemyBoss::OnDisable() {
    StopAllCoroutines();
}

void EnemyBoss::Update() {
    if (currHealth <= 0)
        return;
    if (!enemy || !IsInPursueRange(*this)) {
        SetState(State::Idle);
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

void EnemyBoss::SetState(State newState) {
    currentState = newState;
    switch (newState) {
        case State::Idle:
            EnterIdle();
            break;
        case State::Move:
            break;  // a boss does not patrol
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

void EnemyBoss::Attack(float dmg) {
    Strike(controller.get(), dmg, "EnemyBoss");
    PopulationSound::Play(ATTACK_SND);
}

Engine::Routine EnemyBoss::Attacking() {
    co_await Engine::WaitSeconds(kStrikeSeconds);
    // Idle lifts the block that Attacking puts on Update, whose next run then picks the state from
    // the distance again.
    SetState(State::Idle);
}

Engine::Routine EnemyBoss::Death() {
    co_await Engine::WaitSeconds(kBodySeconds);
    // The boss is not given back to a spawner or pool; its object is destroyed once the body has
    // lain for kBodySeconds.
    Engine::Object::Destroy(gameObject());
}

void EnemyBoss::GetHit(IDamagable* damager, float dmg) {
    const HitOutcome outcome = TakeHit(*this, controller.get(), damager, dmg, "EnemyBoss");
    if (outcome != HitOutcome::Killed)
        return;
    SetState(State::Death);
    ReportKill(*this);
}

}  // namespace Quorvale::Game
