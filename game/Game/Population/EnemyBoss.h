#pragma once
// A boss placed in the scene by the designers: it stands where it is until the player comes
// within its pursuit range, then runs at it and strikes it in melee; it stands again as soon
// as the player leaves that range. Its scene object is removed 5 s after its death.
#include "engine/core/Engine.h"
#include "game/Game/Population/StreetFighter.h"

namespace Quorvale::Game {

class TrafficController;

class EnemyBoss : public Engine::Component, public IDamagable, public StreetFighter {
public:
    enum class MoveDirection { Forward = 0, Opposite = 1 };

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    void GetHit(IDamagable* damager, float dmg) override;
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return currHealth <= 0; }

    // Designer-set, or the scene's traffic controller found on the first frame.
    Engine::Ref<TrafficController> controller;
    // Walking speed; the chase runs at twice this.
    float speed = 1;

private:
    void SetState(State newState);
    void Attack(float dmg);
    Engine::Routine Attacking();
    Engine::Routine Death();
};

}  // namespace Quorvale::Game
