#pragma once
// Plays a level the way a player would: it writes the virtual axes and buttons that the
// keyboard, gamepad and on-screen controls write, at the start of each frame (after the
// devices are read, before any Update), so its presses count in the frame they are made.
// It goes for the nearest living target, else for the nearest unbroken prop or waiting pickup
// it has not given up on, else roams to random reachable points; where the scene has a
// navigation mesh it follows paths over it. Props it drives into and strikes (the pig's
// destroyer throws them), pickups it drives through. It turns to face its goal, jumps when
// stuck, flies when the jetpack is offered (hurt, up out of the officers' reach) and fires
// the bazooka when it has one. In a level
// it reads the start messages (closing each after a short look) and follows the tutorial.
// In the city its street tactics come first (StreetTactics.h); in a ring level it flies the
// chain (BotFlight.h).
#include <map>
#include <set>

#include "content/Bot/BotFlight.h"
#include "content/Bot/BotNavigator.h"
#include "content/Bot/StreetTactics.h"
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
    float seekRadius = 35.0f;    // metres around the pig for props and pickups
    int strikesPerObject = 3;    // then it moves on, broken or not
    float giveUpSeconds = 8.0f;  // on one goal
    float roamRadius = 45.0f;
    float bazookaRange = 14.0f;
    float bazookaMinRange = 6.0f;  // nearer, the blast reaches the pig too
    float healBelow = 0.9f;        // share of health under which it goes for a health pack
    float healRadius = 60.0f;      // metres it goes for one
    float escapeHeight = 15.0f;    // hurt, it flies this high (an officer shoots from 12 m)

    static constexpr int kOrder = -950;  // after input polling (-1000), before UI routing (-900)
    int Order() const override { return kOrder; }
    void EarlyFrame() override;
    // Lists the kinds of object the bot looks for, so that no lookup in play walks the scene.
    void PrepareLookups();
    ~AutoplayBot() override;

    int attacks() const { return attacks_; }
    int rockets() const { return rockets_; }
    int jumps() const { return jumps_; }
    float distanceDriven() const { return distance_; }
    int objectsVisited() const { return objectsDone_; }
    int roamGoals() const { return roamGoals_; }
    float secondsRetreating() const { return retreating_; }

    StreetTactics street;

private:
    struct Goal {
        Engine::Vector3 position{0};
        float reach = 0;                       // strike/touch distance from the pig's centre
        bool strike = false;                   // attack when there
        Engine::GameObject* object = nullptr;  // a prop or pickup, else null
        bool valid = false;
    };
    Quorvale::Game::IDamagable* PickTarget(const Engine::Vector3& from) const;
    Engine::GameObject* PickObject(const Engine::Vector3& from);
    bool ObjectDone(Engine::GameObject& obj) const;
    // A health pack given up on and still lying where it was.
    bool PackGivenUp(const Engine::Component& pack) const;
    Goal ChooseGoal(const Engine::Vector3& pos, float dt);
    // The prop or pickup being worked on, or the next one nearby; invalid when none.
    Goal ObjectGoal(const Engine::Vector3& pos, float dt);
    void Press(const char* button, bool down);
    // Closes messages and does what the tutorial asks; true while the game stands still.
    bool PlayAlong();

    Engine::Ref<Quorvale::Game::Character> pig_;
    // The living target, looked for again every few frames (the scan walks every component).
    Engine::Ref<Quorvale::Game::IDamagable> target_;
    float targetCooldown_ = 0;
    BotNavigator nav_;
    BotFlight flight_;
    Engine::Ref<Engine::GameObject> current_;      // the sought object being worked on
    std::set<int> visited_;                        // instance ids of the objects given up on
    std::map<int, Engine::Vector3> packsGivenUp_;  // health packs, with where they lay
    int objectsDone_ = 0;
    int strikesOnCurrent_ = 0;
    float onGoalFor_ = 0;
    float pickCooldown_ = 0;
    bool roaming_ = false;
    Engine::Vector3 roamGoal_{0};
    int roamGoals_ = 0;
    Engine::Vector3 lastPosition_{0};
    float stuckFor_ = 0;
    int stuckTimes_ = 0;
    float attackHeld_ = 0;
    float attackRest_ = 0;
    int attacks_ = 0;
    int rockets_ = 0;
    float readFor_ = 0;
    int jumps_ = 0;
    float distance_ = 0;
    bool jumpDown_ = false;
    bool flyDown_ = false;
    float climbFor_ = 0;
    Engine::Vector3 home_{0};
    float retreating_ = 0;
    float tapRest_ = 0;  // real seconds before the next tap on a screen button
};

}  // namespace Content
