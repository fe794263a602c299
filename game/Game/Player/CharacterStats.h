#pragma once
// Health and movement values of the pig. The setters raise the matching events; Health is
// capped at MaxHealth (and may fall below 0).
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class CharacterStats : public Engine::Component {
public:
    float Health() const { return health; }
    void SetHealth(float value);
    float MaxHealth() const { return maxHealth; }
    // Stores the value only: no event, health is not adjusted.
    void SetMaxHealth(float value) { maxHealth = value; }
    float Speed() const { return speed; }
    void SetSpeed(float value);
    float RotationSpeed() const { return rotationSpeed; }
    void SetRotationSpeed(float value);
    float Damage() const { return damage; }
    void SetDamage(float value);
    float JumpForce() const { return jumpForce; }
    void SetJumpForce(float value);

    // Designer-set starting values.
    float health = 100;
    float maxHealth = 100;
    float speed = 5;
    float rotationSpeed = 90;
    float damage = 10;
    float jumpForce = 300;

    Engine::Event<> HealthChanged;
    Engine::Event<> SpeedChanged;
    Engine::Event<> RotationSpeedChanged;
    Engine::Event<> DamageChanged;
    Engine::Event<> JumpForceChanged;
};

}  // namespace Quorvale::Game
