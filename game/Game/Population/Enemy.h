#pragma once
// A street enemy: patrols the sidewalk points while its target is far, runs at it within its
// pursuit range and strikes it when close. It takes the player as its target once in the
// life of its scene object (its first placement); later placements start without a target
// until something hits it. Placed and recycled by a traffic spawner.
#include "game/Game/Population/MovingObject.h"
#include "game/Game/Population/StreetFighter.h"

namespace Quorvale::Game {

class Enemy : public MovingObject, public IDamagable, public StreetFighter {
public:
    enum class MoveDirection { Forward = 0, Opposite = 1 };

    Enemy() { speed = 3; }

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
    Engine::Routine PlaySound();

    static constexpr float kStrikeSoundDelay = 0.8f;

    MoveDirection direction = MoveDirection::Forward;
    // The pool runs Start on every hand-out; the first-frame set-up belongs to the object.
    bool setUpDone_ = false;
};

}  // namespace Quorvale::Game
