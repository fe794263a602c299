/*
 * Stores each new value before raising its event, so a listener that reads the getter sees the new
 * one.
 */
#include "game/Game/Player/CharacterStats.h"

#include <algorithm>

namespace Quorvale::Game {

void CharacterStats::SetHealth(float value) {
    // If SetMaxHealth lowers the cap to 80, a health of 100 stays until the next call here applies
    // it.
    health = std::min(value, maxHealth);
    HealthChanged.Raise();
}

void CharacterStats::SetSpeed(float value) {
    speed = value;
    SpeedChanged.Raise();
}

void CharacterStats::SetRotationSpeed(float value) {
    rotationSpeed = value;
    RotationSpeedChanged.Raise();
}

void CharacterStats::SetDamage(float value) {
    damage = value;
    DamageChanged.Raise();
}

void CharacterStats::SetJumpForce(float value) {
    jumpForce = value;
    JumpForceChanged.Raise();
}

}  // namespace Quorvale::Game
