/*
 * Runs a state machine for a ramming police car. Update picks a state from the distance to the
 * player and from a flag raised by the trigger callbacks, and SetState carries the choice out on
 * the navigation agent. Routines end the timed states: Attacking falls back to Idle, and Death
 * hands the car back. A car with no health left is ignored by Update, the triggers and GetHit.
 * OnEnable resets the car for each placement, while Start looks up components and player once per
 * object.
 */
#include "game/Game/Police/PoliceEnemyCar.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Population/PopulationSound.h"

namespace Quorvale::Game {

// Position updates go back on and the body turns kinematic again because wrecking the car in
// GetHit reversed both. Before the first Start the references are still empty, hence the checks.
void PoliceEnemyCar::OnEnable() {
    playerInTrigger = false;
    currHealth = health;
    if (Engine::NavMeshAgent* a = agent.get())
        a->SetUpdatePosition(true);
    // The agent drives the body; only a wreck is left to physics.
    if (Engine::Rigidbody* body = rb.get())
        body->SetIsKinematic(true);
}

void PoliceEnemyCar::Start() {
    if (setUpDone_)
        return;
    setUpDone_ = true;
    agent = GetComponent<Engine::NavMeshAgent>();
    if (Engine::NavMeshAgent* a = agent.get()) {
        a->SetSpeed(speed);
        a->SetUpdatePosition(true);
    } else {
        Engine::Log::Warning("PoliceEnemyCar '" + name() + "' has no navigation agent");
    }
    currentState = State::Idle;
    // Squared once so the range checks can compare squared lengths without a root: a range of 20
    // is stored as 400. Changing either distance after this has no effect.
    attackRangeSqrDist = attackRangeDist * attackRangeDist;
    pursueRangeSqrDist = pursueRangeDist * pursueRangeDist;
    enemy = Engine::FindObjectOfType<Character>();
    if (Character* c = enemy.get())
        enemyRb = c->GetComponent<Engine::Rigidbody>();
    rb = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* body = rb.get())
        body->SetIsKinematic(true);
}

void PoliceEnemyCar::OnDisable() {
    StopAllCoroutines();
}

bool PoliceEnemyCar::IsPlayer(const Engine::Collider& other) const {
    const Engine::GameObject* go = other.gameObject();
    return go && go->tag().find(TAG) != std::string::npos;
}

void PoliceEnemyCar::OnTriggerEnter(Engine::Collider& other) {
    if (IsPlayer(other) && currHealth > 0)
        playerInTrigger = true;
}

void PoliceEnemyCar::OnTriggerExit(Engine::Collider& other) {
    if (IsPlayer(other) && currHealth > 0)
        playerInTrigger = false;
}

bool PoliceEnemyCar::IsInPursueRange() const {
    const Character* c = enemy.get();
    return c && Engine::SqrMagnitude(c->Position() - transform()->position()) < pursueRangeSqrDist;
}

bool PoliceEnemyCar::IsInAttackRange() const {
    const Character* c = enemy.get();
    return c && Engine::SqrMagnitude(c->Position() - transform()->position()) < attackRangeSqrDist;
}

bool PoliceEnemyCar::AgentReady() const {
    const Engine::NavMeshAgent* a = agent.get();
    return a && a->isActiveAndEnabled() && a->isOnNavMesh();
}

void PoliceEnemyCar::Update() {
    if (currHealth <= 0)
        return;
    if (!IsInPursueRange()) {
        SetState(State::Move);
        return;
    }
    const bool inAttackRange = IsInAttackRange();
    if (currentState == State::Attacking)
        return;
    if (playerInTrigger) {
        SetState(State::Attack);
        return;
    }
    // Inside attack range but without trigger contact the state is left alone: a pursuing car
    // keeps its last destination, and one gone Idle after a ram waits where it is.
    if (!inAttackRange)
        SetState(State::Pursue);
}

void PoliceEnemyCar::SetState(State newState) {
    currentState = newState;
    Engine::NavMeshAgent* a = agent.get();
    switch (newState) {
        case State::Idle:
            if (AgentReady())
                a->SetIsStopped(true);
            break;
        case State::Move:
            if (!a)
                break;
            if (AgentReady())
                a->SetIsStopped(false);
            a->SetSpeed(speed);
            // Move aims at the player again when under 4 units of the old route remain, so a
            // distant car does not ask for a new path each frame. Pursue below does so on every
            // call.
            if (AgentReady() && a->remainingDistance() < kRenewDistance && enemy)
                a->SetDestination(enemy->Position());
            break;
        case State::Attack:
            if (AgentReady())
                a->SetIsStopped(true);
            Attack(damage);
            // Clearing the flag makes one contact give one ram. A fresh entry during the stand is
            // kept and leads to another ram afterwards, unless the player leaves the trigger
            // first.
            playerInTrigger = false;
            SetState(State::Attacking);
            break;
        case State::Death:
            if (AgentReady())
                a->SetIsStopped(true);
            StartCoroutine(Death());
            break;
        case State::Pursue:
            if (!a)
                break;
            if (AgentReady())
                a->SetIsStopped(false);
            a->SetSpeed(2 * speed);
            if (AgentReady() && enemy)
                a->SetDestination(enemy->Position());
            break;
        case State::Attacking:
            StartCoroutine(Attacking());
            break;
    }
}

void PoliceEnemyCar::Attack(float dmg) {
    Character* c = enemy.get();
    if (!c)
        return;
    ++rams_;
    ShowDamage(c->Position() + Engine::Vector3(0, 1, 0), dmg, "PoliceEnemyCar");
    c->GetHit(this, dmg);
    StartCoroutine(PlaySound());
    if (Engine::Rigidbody* body = enemyRb.get()) {
        // Adding up to the unit direction lifts the throw: for a player level with the car along
        // x, (1,0,0) becomes (1,1,0) and then (0.71,0.71,0). Normalizing again keeps the strength
        // at ramImpulse.
        const Engine::Vector3 u = Engine::Normalized(body->position() - transform()->position());
        const Engine::Vector3 k = Engine::Normalized(u + Engine::Vec3::up);
        body->AddForce(k * ramImpulse, Engine::ForceMode::Impulse);
    }
}

Engine::Routine PoliceEnemyCar::PlaySound() {
    co_await Engine::WaitSeconds(0.8f);
    PopulationSound::Play(ATTACK_SND);
}

Engine::Routine PoliceEnemyCar::Attacking() {
    co_await Engine::WaitSeconds(kStandSeconds);
    SetState(State::Idle);
}

Engine::Routine PoliceEnemyCar::Death() {
    co_await Engine::WaitSeconds(kWreckSeconds);
    GiveBack("PoliceEnemyCar");
}

void PoliceEnemyCar::GetHit(IDamagable* damager, float dmg) {
    // A wreck takes no more hits, so the score, the count and the return happen once per wreck.
    if (currHealth <= 0)
        return;
    currHealth -= dmg;
    ShowDamage(transform()->position() + Engine::Vector3(0, 1, 0), dmg, "PoliceEnemyCar");
    if (currHealth > 0) {
        PopulationSound::PlayAny(soundOnGetHit);
        return;
    }
    PopulationSound::PlayAny(soundOnDie);
    SetState(State::Death);
    if (GameState* hub = GameState::instance()) {
        hub->AddScores(kScore);
        hub->AddCarDestroyed();
    }
    if (!onDestroyFx.empty()) {
        // The pool owns the effect's return: a recall of the car stops the car's routines,
        // and a routine holding the effect would leak it from its pool.
        try {
            ObjectPoolManager* pool = ObjectPoolManager::Instance();
            if (Engine::GameObject* fx = pool->Acquire(onDestroyFx, transform()->position(),
                                                       Engine::Quaternion(1, 0, 0, 0)))
                pool->Release(fx, kWreckSeconds);
        } catch (const Hushwell::HushwellPoolException&) {
            // logged by the pool: the wreck goes on without its effect
        }
    }
    if (Engine::NavMeshAgent* a = agent.get()) {
        if (AgentReady())
            a->SetIsStopped(true);
        // The agent has to let go of the position and the body has to leave kinematic mode before
        // the impulse, or the wreck would not fly.
        a->SetUpdatePosition(false);
    }
    if (Engine::Rigidbody* body = rb.get()) {
        body->SetIsKinematic(false);
        const Engine::Vector3 from = damager ? damager->Position() : transform()->position();
        // Aims from the damager at a point 2 above the car: a damager 4 away on the same level
        // gives (4,2,0), or about (0.89,0.45,0). Without a damager the car's own position is used
        // and the throw goes straight up.
        const Engine::Vector3 dir =
            Engine::Normalized((transform()->position() + 2.0f * Engine::Vec3::up) - from);
        body->AddForce(dir * force, Engine::ForceMode::Impulse);
    }
}

}  // namespace Quorvale::Game
