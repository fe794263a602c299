#pragma once
// A pedestrian: patrols the sidewalk points on the navigation mesh and ignores the player
// until something hits it; then it runs after its attacker when near and strikes it when
// close. Placed and recycled by a traffic spawner.
#include "game/Game/Population/MovingObject.h"
#include "game/Game/Population/StreetFighter.h"

namespace Quorvale::Game {

class Human : public MovingObject, public IDamagable, public StreetFighter {
public:
    enum class MoveDirection { Forward = 0, Opposite = 1 };

    Human() { speed = 3; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void GetHit(IDamagable* damager, float dmg) override;
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return currHealth <= 0; }

    MoveDirection Direction() const { return direction; }
    bool SetUpDone() const { return setUpDone_; }

protected:
    void Move() override;

private:
    void SetState(State newState);
    void Attack(float dmg);
    Engine::Routine Attacking();
    Engine::Routine Death();

    MoveDirection direction = MoveDirection::Forward;
    // The pool runs Start on every hand-out; the first-frame set-up belongs to the object.
    bool setUpDone_ = false;
};

}  // namespace Quorvale::Game
