#pragma once
// What pedestrians, street enemies and the boss share: their designer values, health, strike
// cooldown, navigation agent, animation parameters and target, the range tests, and the entry
// actions of the states that do not depend on the kind. Each kind makes its own decision.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Game/IDamagable.h"

namespace Engine {
class Animator;
class NavMeshAgent;
}  // namespace Engine
namespace Quorvale::Utils {
class Timer;
}

namespace Quorvale::Game {

class TrafficController;
class MovingObject;

class StreetFighter {
public:
    enum class State { Idle = 0, Move = 1, Attack = 2, Death = 3, Pursue = 4, Attacking = 5 };
    enum class HitOutcome { Ignored, Hurt, Killed };

    static constexpr const char* ATTACK_SND = "Attack_snd";
    static constexpr float kFirstStrikeCooldown = 2.0f;
    static constexpr float kStrikeSeconds = 1.5f;
    static constexpr float kBodySeconds = 5.0f;
    static constexpr int kScore = 15;
    static constexpr float kPatrolSwitchDistance = 4.0f;
    static constexpr float kDeadEndArrival = 0.6f;

    virtual ~StreetFighter() = default;

    State CurrentState() const { return currentState; }
    float CurrentHealth() const { return currHealth; }
    IDamagable* Target() const { return enemy.get(); }
    void SetTarget(IDamagable* t) { enemy = t; }

    // Designer-set.
    std::vector<std::string> soundOnGetHit;
    std::vector<std::string> soundOnDie;
    float damage = 0;
    float health = 0;
    float attackRangeDist = 0;
    float pursueRangeDist = 0;

protected:
    // First-frame set-up: components, parameter ids, ranges, the strike cooldown.
    void SetUpFighter(Engine::Component& self, float agentSpeed);
    bool IsInPursueRange(const Engine::Component& self) const;
    bool IsInAttackRange(const Engine::Component& self) const;
    bool CanAttack();

    void EnterIdle();
    void EnterPursue(float agentSpeed);
    // Stops, faces the target and fires the strike animation (the blow itself is the kind's).
    void BeginStrike(Engine::Component& self);
    void EnterDeathPose();
    // Damage text over the target, then the blow.
    void Strike(const TrafficController* controller, float dmg, const char* who);
    // Damage, text, and on death the score and the kill by name; sounds for both.
    HitOutcome TakeHit(Engine::Component& self, const TrafficController* controller,
                       IDamagable* damager, float dmg, const char* who);
    // Score and the kill by the scene object's name.
    void ReportKill(const Engine::Component& self);
    // Patrol step: resume at walking speed, and within 4 of the point head for its neighbour
    // in the walking direction; at a dead end it turns back (returns true: the direction is
    // reversed), and with no neighbour at all it waits there (logged once).
    bool EnterMove(MovingObject& self, bool forward);
    bool AgentReady() const;

    float currHealth = 0;
    Engine::Ref<Utils::Timer> timerAttack;
    Engine::Ref<Engine::NavMeshAgent> agent;
    float attackRangeSqrDist = 0;
    float pursueRangeSqrDist = 0;
    Engine::Ref<Engine::Animator> animator;
    int animSpeed = 0, animDeath = 0, animAttck = 0, animRandAttck = 0;
    State currentState = State::Idle;
    Engine::Ref<IDamagable> enemy;
    bool deadEndWarned_ = false;
};

}  // namespace Quorvale::Game
