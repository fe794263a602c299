#pragma once
// Plays a level the way a player would: it writes the virtual axes and buttons that the
// keyboard, gamepad and on-screen controls write, at the start of each frame (after the
// devices are read, before any Update), so its presses count in the frame they are made. It drives
// the pig to the nearest living target, turns to face it, strikes when close, jumps when stuck,
// flies when the jetpack is offered and fires the bazooka when it has one. Pickups and intact
// props are goals too: it drives through them (the pig's destroyer throws the props). In a
// level it reads the start messages (closing each after a short look) and follows the
// tutorial's instructions.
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
    float bazookaRange = 14.0f;
    // Pickups and props count as this much farther than a living target of the same distance.
    float sideGoalWeight = 1.5f;

    static constexpr int kOrder = -950;  // after input polling (-1000), before UI routing (-900)
    int Order() const override { return kOrder; }
    void EarlyFrame() override;
    ~AutoplayBot() override;

    int attacks() const { return attacks_; }
    int jumps() const { return jumps_; }
    int rockets() const { return rockets_; }
    float distanceDriven() const { return distance_; }

private:
    struct Goal {
        Engine::Vector3 position{0};
        bool strike = false;  // a living target to hit; otherwise a place to drive through
        float extent = 0;     // half the target's footprint: big ones are in reach sooner
    };
    bool PickGoal(const Engine::Vector3& from, Goal& goal) const;
    // Closes messages and does what the tutorial asks; true while the game stands still.
    bool PlayAlong();
    void Press(const char* button, bool down);

    Engine::Ref<Quorvale::Game::Character> pig_;
    Engine::Vector3 lastGoal_{0};
    bool hasLastGoal_ = false;
    Engine::Vector3 lastPosition_{0};
    float stuckFor_ = 0;
    float attackHeld_ = 0;
    float attackRest_ = 0;
    int attacks_ = 0;
    int jumps_ = 0;
    int rockets_ = 0;
    float distance_ = 0;
    bool jumpDown_ = false;
    float readFor_ = 0;  // real seconds the current message has been up
};

}  // namespace Content
