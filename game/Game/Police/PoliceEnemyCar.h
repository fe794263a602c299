#pragma once
// A police car: drives over the navigation mesh towards the player, at double speed within
// its pursuit range, and rams the player when the player enters its trigger (damage, a fixed
// throw, then five seconds standing). Wrecked, it scores, counts as a destroyed car, leaves
// the wreck effect, flies off its attacker and goes back to its controller 5 s later. It keeps
// the player as its target for the life of its scene object.
#include <string>
#include <vector>

#include "game/Game/IDamagable.h"
#include "game/Game/Police/PoliceObject.h"

namespace Engine {
class NavMeshAgent;
class Rigidbody;
}  // namespace Engine

namespace Quorvale::Game {

class Character;

class PoliceEnemyCar : public PoliceObject, public IDamagable {
public:
    enum class State { Idle = 0, Move = 1, Attack = 2, Death = 3, Pursue = 4, Attacking = 5 };

    static constexpr const char* ATTACK_SND = "Attack_snd";
    static constexpr const char* TAG = "Player";
    static constexpr float kStandSeconds = 5;
    static constexpr float kWreckSeconds = 5;
    static constexpr float kRenewDistance = 4;
    static constexpr int kScore = 15;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void GetHit(IDamagable* damager, float dmg) override;
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return currHealth <= 0; }

    State CurrentState() const { return currentState; }
    float CurrentHealth() const { return currHealth; }
    bool PlayerInTrigger() const { return playerInTrigger; }
    int Rams() const { return rams_; }

    float force = 600;
    // The throw a ram gives the player: the runtime's bodies are light (the pig weighs 2),
    // so the scene sets it to suit the player's mass.
    float ramImpulse = 600;
    std::string onDestroyFx = "fxMulticolor";
    // Designer-set.
    std::vector<std::string> soundOnGetHit;
    std::vector<std::string> soundOnDie;
    float speed = 0;
    float damage = 0;
    float health = 0;
    float attackRangeDist = 0;
    float pursueRangeDist = 0;

private:
    void SetState(State newState);
    bool IsInPursueRange() const;
    bool IsInAttackRange() const;
    bool AgentReady() const;
    bool IsPlayer(const Engine::Collider& other) const;
    void Attack(float dmg);
    Engine::Routine Attacking();
    Engine::Routine Death();
    Engine::Routine PlaySound();

    float currHealth = 0;
    Engine::Ref<Engine::NavMeshAgent> agent;
    float attackRangeSqrDist = 0;
    float pursueRangeSqrDist = 0;
    bool playerInTrigger = false;
    State currentState = State::Idle;
    Engine::Ref<Character> enemy;
    Engine::Ref<Engine::Rigidbody> enemyRb;
    Engine::Ref<Engine::Rigidbody> rb;
    bool setUpDone_ = false;
    int rams_ = 0;
};

}  // namespace Quorvale::Game
