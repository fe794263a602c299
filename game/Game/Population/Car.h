#pragma once
// A traffic car: steers along its path points, rams the player (damage, knock-back, then a
// 2 s recharge), and is wrecked by the player's hits: thrown by an impulse, reported to the
// level run, an effect left behind, and back to the spawner 5 s later.
#include <string>

#include "engine/core/Engine.h"
#include "game/Game/IDamagable.h"
#include "game/Game/Population/MovingObject.h"

namespace Engine {
class Rigidbody;
}

namespace Quorvale::Game {

class Car : public MovingObject, public IDamagable {
public:
    static constexpr const char* HIT_SOUND = "carHit";
    static constexpr const char* WRECK_SOUND = "carCrash";
    // Seconds a wreck lies in the street (and its effect shows) before both go back.
    static constexpr float kWreckSeconds = 5.0f;
    static constexpr float kRechargeSeconds = 2.0f;
    static constexpr float kSwitchDistance = 3.0f;
    static constexpr float kFallbackMass = 50.0f;

    Car();

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    void GetHit(IDamagable* damager, float dmg) override;
    Engine::Vector3 Position() const override;
    bool IsDead() const override { return health <= 0; }

    // Wrecks the car (once) and throws it away from `destroyerPosition`.
    void Interract(const Engine::Vector3& destroyerPosition, float force);

    bool Destroyed() const { return destroyed; }
    bool CanAttack() const { return canAttack; }
    float Health() const { return health; }

    // Designer-set.
    float destructionForce = 0;
    float accidentForce = 0;
    std::string onDestroyFx;
    float damping = 1;
    // Spin given to a wreck so that it tumbles (impulse, about a random axis).
    float wreckSpin = 0;

protected:
    void Move() override;

private:
    Engine::Routine RechargeAttack();
    Engine::Routine NonRigidbodyCar(Engine::Ref<Engine::Rigidbody> body);
    Engine::Routine ReturningInPull();
    void WarnOnce(const std::string& what);

    static constexpr const char* TAG = "Player";
    static constexpr float DAMAGE = 3;
    const std::string DAMAGE_STR;

    Engine::Ref<Engine::Rigidbody> rb;
    float health = 1;
    bool destroyed = false;
    bool canAttack = true;
    bool warned_ = false;
};

}  // namespace Quorvale::Game
