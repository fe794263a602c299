#pragma once
// What a district holds for the objectives until the city's own walkers, cars and coins are
// in it: targets that report to the level hub as those will (a kill with the target's
// object name and 15 points, a wrecked car with 10, a picked coin with 5) and come back a few
// seconds later somewhere else in the yard. Thugs, officers and the boss hit back.
#include "engine/core/Engine.h"
#include "game/Game/IDamagable.h"

namespace Content::Levels {

class StandInTarget : public Engine::Component, public Quorvale::Game::IDamagable {
public:
    enum class Kind { Walker, Car, Coin };
    Kind kind = Kind::Walker;
    float maxHealth = 20;
    float respawnSeconds = 3;
    float yardHalfSize = 20;  // respawn points lie within this square around the origin
    float attackDamage = 0;   // thugs, officers and the boss hit back when the pig is close
    Engine::Ref<Engine::GameObject> model;

    void Awake() override;
    void Update() override;
    void GetHit(Quorvale::Game::IDamagable* damager, float damage) override;
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return health <= 0; }

    int Reports() const { return reports; }

private:
    void Report();
    Engine::Routine Respawn();
    float health = 20;
    float attackCooldown = 0;
    int reports = 0;
};

// A stand-in target with its low-poly look: a walker (body, head; a cap for thugs, a peaked
// cap for officers, twice as wide for the boss), a car, or a spinning coin.
Engine::GameObject* MakeStandInTarget(Engine::Scene& scene, const std::string& name,
                                      StandInTarget::Kind kind, const Engine::Vector3& at);

}  // namespace Content::Levels
