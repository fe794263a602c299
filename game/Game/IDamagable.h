#pragma once
// Anything that can be hit: the pig, the city's units, cars, props and the rocket (inert).
// The damager argument is the attacker itself, so a victim can read where a hit came from.
#include "engine/core/Math.h"

namespace Quorvale::Game {

class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual void GetHit(IDamagable* damager, float damage) = 0;
    // World position.
    virtual Engine::Vector3 Position() const = 0;
    virtual bool IsDead() const = 0;
};

}  // namespace Quorvale::Game
