#pragma once
// A practice target of the arena: takes hits as any damageable does and reports its health.
#include "engine/core/Engine.h"
#include "game/Game/IDamagable.h"

namespace Content::Arena {

class TargetDummy : public Engine::Component, public Quorvale::Game::IDamagable {
public:
    float health = 30;
    float maxHealth = 30;
    int hits = 0;
    Engine::Event<> HealthChanged;

    void GetHit(Quorvale::Game::IDamagable* /*damager*/, float damage) override {
        health -= damage;
        ++hits;
        HealthChanged.Raise();
    }
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return health <= 0; }
};

}  // namespace Content::Arena
