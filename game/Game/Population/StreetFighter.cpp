/*
 * Carries out the fighting and walking steps that a kind's SetState and GetHit call, while the
 * choice of state stays with the kind. SetUpFighter has to run first, since it fills the component
 * links, animation ids and squared ranges the other methods read. The enemy link ties the rest
 * together: TakeHit sets it, the range tests and pursuit read it, and Strike hits through it.
 * After TakeHit reports a kill, the caller enters the death state and calls ReportKill itself.
 */
#include "game/Game/Population/StreetFighter.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/Foundation/Utils/Timer.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Population/DamageText.h"
#include "game/Game/Population/MovingObject.h"
#include "game/Game/Population/PopulationSound.h"

namespace Quorvale::Game {

void StreetFighter::SetUpFighter(Engine::Component& self, float agentSpeed) {
    agent = self.GetComponent<Engine::NavMeshAgent>();
    if (Engine::NavMeshAgent* a = agent.get())
        a->SetSpeed(agentSpeed);
    animator = self.GetComponent<Engine::Animator>();
    timerAttack = self.GetComponent<Utils::Timer>();
    animSpeed = Engine::Animator::StringToHash("Speed");
    animDeath = Engine::Animator::StringToHash("Death");
    animAttck = Engine::Animator::StringToHash("Attack");
    animRandAttck = Engine::Animator::StringToHash("RandAttack");
    currentState = State::Idle;
    // Squared once so the range tests need no square root; a range changed later has no effect
    // until set-up runs again. With a range of 3 the limit is 9: a target offset by (1, 0, 2)
    // gives 5 and is in, one exactly 3 away is out.
    attackRangeSqrDist = attackRangeDist * attackRangeDist;
    pursueRangeSqrDist = pursueRangeDist * pursueRangeDist;
    if (Utils::Timer* t = timerAttack.get())
        t->SetCooldown(kFirstStrikeCooldown);
    else
        Engine::Log::Warning("'" + self.name() + "' has no Timer; it never strikes");
    if (!agent)
        Engine::Log::Warning("'" + self.name() + "' has no navigation agent; it stands still");
}

bool StreetFighter::IsInPursueRange(const Engine::Component& self) const {
    const IDamagable* t = enemy.get();
    return t &&
           Engine::SqrMagnitude(t->Position() - self.transform()->position()) < pursueRangeSqrDist;
}

bool StreetFighter::IsInAttackRange(const Engine::Component& self) const {
    const IDamagable* t = enemy.get();
    return t &&
           Engine::SqrMagnitude(t->Position() - self.transform()->position()) < attackRangeSqrDist;
}

// A true result also restarts the cooldown, so ask only when a strike will follow at once.
bool StreetFighter::CanAttack() {
    Utils::Timer* t = timerAttack.get();
    if (!t || !t->Ready())
        return false;
    t->Reset();
    return true;
}

// Every stop and destination call in this class is made behind this test, because an agent takes
// them only while enabled and on the mesh.
bool StreetFighter::AgentReady() const {
    const Engine::NavMeshAgent* a = agent.get();
    return a && a->isActiveAndEnabled() && a->isOnNavMesh();
}

void StreetFighter::EnterIdle() {
    if (AgentReady())
        agent->SetIsStopped(true);
    if (Engine::Animator* anim = animator.get())
        anim->SetFloat(animSpeed, 0);
}

void StreetFighter::EnterPursue(float agentSpeed) {
    Engine::NavMeshAgent* a = agent.get();
    if (!a)
        return;
    if (AgentReady())
        a->SetIsStopped(false);
    a->SetSpeed(agentSpeed);
    if (Engine::Animator* anim = animator.get())
        anim->SetFloat(animSpeed, Engine::Magnitude(a->velocity()));
    if (AgentReady() && enemy)
        a->SetDestination(enemy->Position());
}

void StreetFighter::BeginStrike(Engine::Component& self) {
    if (AgentReady())
        agent->SetIsStopped(true);
    if (const IDamagable* t = enemy.get()) {
        Engine::Vector3 to = t->Position() - self.transform()->position();
        // Height is dropped so the body turns without tilting; closer than 0.0001 there is no
        // direction to face and the rotation is kept.
        to.y = 0;
        if (Engine::SqrMagnitude(to) > 1e-8f)
            self.transform()->SetRotation(Engine::LookRotation(to, Engine::Vec3::up));
    }
    if (Engine::Animator* anim = animator.get()) {
        anim->SetTrigger(animAttck);
        anim->SetInteger(animRandAttck, Engine::Random::Range(0, 4));
        anim->SetFloat(animSpeed, 0);
    }
}

void StreetFighter::EnterDeathPose() {
    if (AgentReady())
        agent->SetIsStopped(true);
    if (Engine::Animator* anim = animator.get())
        anim->SetTrigger(animDeath);
}

void StreetFighter::Strike(const TrafficController* controller, float dmg, const char* who) {
    IDamagable* t = enemy.get();
    if (!t)
        return;
    DamageText::Show(controller, t->Position() + Engine::Vector3(0, 1, 0), DamageText::Format(dmg),
                     who);
    // A cast across to the sibling base: it yields the attacker when the kind also derives from
    // IDamagable, as Human does, and null otherwise.
    t->GetHit(dynamic_cast<IDamagable*>(this), dmg);
}

StreetFighter::HitOutcome StreetFighter::TakeHit(Engine::Component& self,
                                                 const TrafficController* controller,
                                                 IDamagable* damager, float dmg, const char* who) {
    if (currHealth <= 0)
        return HitOutcome::Ignored;
    // While a target is held, another attacker hurts but does not draw it away.
    if (!enemy && damager)
        enemy = damager;
    // With 30 health, a hit of 20 leaves 10 and is Hurt, a second leaves -10 and is Killed, and a
    // third is Ignored above.
    currHealth -= dmg;
    DamageText::Show(controller, self.transform()->position() + Engine::Vector3(0, 1, 0),
                     DamageText::Format(dmg), who);
    if (currHealth <= 0) {
        PopulationSound::PlayAny(soundOnDie);
        return HitOutcome::Killed;
    }
    PopulationSound::PlayAny(soundOnGetHit);
    return HitOutcome::Hurt;
}

void StreetFighter::ReportKill(const Engine::Component& self) {
    if (GameState* hub = GameState::instance()) {
        hub->AddScores(kScore);
        hub->AddBotKilled(self.gameObject()->name());
    }
}

bool StreetFighter::EnterMove(MovingObject& self, bool forward) {
    Engine::NavMeshAgent* a = agent.get();
    if (!a)
        return false;
    const bool ready = AgentReady();
    if (ready)
        a->SetIsStopped(false);
    a->SetSpeed(self.speed);
    if (Engine::Animator* anim = animator.get())
        anim->SetFloat(animSpeed, Engine::Magnitude(a->velocity()));
    if (!ready || a->RemainingDistanceAtLeast(kPatrolSwitchDistance))
        return false;
    const Utils::Point* at = self.target.get();
    if (!at)
        return false;
    Utils::Point* next = forward ? at->nextPoint.get() : at->previousPoint.get();
    bool reversed = false;
    if (!next) {
        // A dead end: walk up to the point itself before turning back, or the walker would
        // turn 4 m short of it, towards a point that may lie just as close, every frame.
        const Engine::Vector3 end = at->transform()->position();
        if (a->remainingDistance() > kDeadEndArrival) {
            // Asks for a new path only when the goal is over 0.1 away from the point, not on every
            // frame of the approach.
            if (Engine::SqrMagnitude(a->destination() - end) > 0.01f)
                a->SetDestination(end);
            return false;
        }
        // Walking forward along A, B, C, the walker finds no nextPoint at C, heads for B and
        // returns true; the caller must then flip its direction, or B would send it to C again.
        next = forward ? at->previousPoint.get() : at->nextPoint.get();
        reversed = next != nullptr;
    }
    if (!next) {
        if (!deadEndWarned_)
            Engine::Log::Warning("'" + self.name() + "': path point '" + at->name() +
                                 "' has no neighbour; it waits there");
        deadEndWarned_ = true;
        return false;
    }
    self.target = next;
    a->SetDestination(next->transform()->position());
    return reversed;
}

}  // namespace Quorvale::Game
