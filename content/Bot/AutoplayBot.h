#pragma once
// Plays a level the way a player would: it writes the virtual axes and buttons that the
// keyboard, gamepad and on-screen controls write, at the start of each frame (after the
// devices are read, before any Update), so its presses count in the frame they are made. It drives
// the pig to the nearest living target, turns to face it, strikes when close, jumps when stuck,
// flies when the jetpack is offered and fires the bazooka when it has one. In the city it
// leaves the boss alone unless it is healthy, and when its health runs low it stops picking
// fights and runs from whoever is after it.
#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"

namespace Quorvale::Game {
class Character;
class IDamagable;
}  // namespace Quorvale::Game

namespace Content {

class AutoplayBot : public Engine::SceneSystem {
public:
    // Tuning of the bot's play.
    float attackRange = 1.8f;
    float facingToleranceDeg = 20.0f;
    float stuckSeconds = 1.0f;
    // Below this share of its health the bot starts no new fight (it still answers attackers).
    float retreatBelow = 0.5f;
    // It takes on a boss only above this share.
    float bossAbove = 0.75f;
    // Fighters after the pig within this distance are fought first.
    float threatRadius = 14.0f;
    // How close to a car's centre the pig strikes (a car is long; its side is far from it).
    float carReach = 2.6f;

    static constexpr int kOrder = -950;  // after input polling (-1000), before UI routing (-900)
    int Order() const override { return kOrder; }
    void EarlyFrame() override;
    ~AutoplayBot() override;

    int attacks() const { return attacks_; }
    int jumps() const { return jumps_; }
    float distanceDriven() const { return distance_; }
    float secondsRetreating() const { return retreating_; }

private:
    Quorvale::Game::IDamagable* PickTarget(const Engine::Vector3& from, float health) const;
    // Sum of directions away from the bosses whose reach the pig is near; zero when none.
    Engine::Vector3 AwayFromBoss(const Engine::Vector3& from) const;
    // The nearest living fighter (not a boss) that has the pig as its target.
    Quorvale::Game::IDamagable* NearestAttacker(const Engine::Vector3& from) const;
    void Steer(Quorvale::Game::Character& pig, const Engine::Vector3& to, bool drive);
    // A car passing within reach in front of the pig is struck whatever the bot is after.
    bool CarInFront(const Quorvale::Game::Character& pig) const;
    void Press(const char* button, bool down);

    Engine::Ref<Quorvale::Game::Character> pig_;
    Engine::Vector3 lastPosition_{0};
    Engine::Vector3 home_{0};
    float stuckFor_ = 0;
    float attackHeld_ = 0;
    float attackRest_ = 0;
    int attacks_ = 0;
    int jumps_ = 0;
    float distance_ = 0;
    float retreating_ = 0;
    bool jumpDown_ = false;
};

}  // namespace Content
