#include "content/Bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/Bot/BotFlight.h"
#include "content/Bot/BotObjective.h"
#include "content/Bot/UiClick.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/Ad/AdOnScreen.h"
#include "game/Foundation/Utils/Point.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Game/IDamagable.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/Tutorial.h"
#include "game/Game/Levels/LevelCircle.h"
#include "game/Game/Pickups/CoinItem.h"
#include "game/Game/Pickups/HealthPackItem.h"
#include "game/Game/Pickups/InterractibleItem.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/Jetpack.h"
#include "game/Game/Player/PlayerActions.h"
#include "game/Game/Police/PoliceEnemyCar.h"
#include "game/Game/Population/Car.h"
#include "game/Game/Population/EnemyBoss.h"
#include "game/Game/Population/StreetFighter.h"
#include "game/Game/Population/TrafficController.h"

namespace Content {
namespace {
using namespace Quorvale::Game::PlayerActions;
constexpr float kTapSeconds = 0.1f;
constexpr float kReadSeconds = 0.5f;
constexpr float kPickEvery = 0.5f;     // seconds between looks for a new object to visit
constexpr float kTargetEvery = 0.25f;  // seconds between looks for a nearer living target
constexpr float kRunAhead = 6.0f;      // metres ahead of the pig a heading to run along is set
constexpr float kAtHand = 8.0f;        // metres within which a rampage strikes a target first

// Signed angle in degrees from a to b around +Y on the ground plane.
float SignedYaw(const Engine::Vector3& a, const Engine::Vector3& b) {
    const float angA = std::atan2(a.x, a.z);
    const float angB = std::atan2(b.x, b.z);
    float d = (angB - angA) * Engine::Mathf::Rad2Deg;
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

float Flat(const Engine::Vector3& v) {
    return Engine::Magnitude(Engine::Vector3(v.x, 0, v.z));
}

// How far from its centre an object reaches on the ground.
float HalfFootprint(Engine::GameObject& go) {
    // Solid colliders only: a unit's sensing trigger reaches far beyond its body. The narrow
    // side, so a long car counts as in reach only once its side is.
    float r = 0;
    for (Engine::Collider* c : go.GetComponents<Engine::Collider>()) {
        if (c->isTrigger())
            continue;
        const Engine::Vector3 size = c->bounds().size();
        r = std::max(r, 0.5f * std::min(size.x, size.z));
    }
    return r;
}
// The nearest pickup of a kind that still waits to be taken, within `radius`, leaving out
// those `skip` names.
template <class Item, class Skip>
Engine::GameObject* NearestWaiting(const Engine::Vector3& from, float radius, Skip skip) {
    Engine::GameObject* best = nullptr;
    float bestDist = radius < std::numeric_limits<float>::max() ? radius * radius : radius;
    for (auto* item : Engine::FindObjectsOfType<Item>()) {
        if (!item->gameObject()->activeInHierarchy() || item->Used() || skip(*item))
            continue;
        const float d = Engine::SqrMagnitude(item->transform()->position() - from);
        if (d < bestDist) {
            bestDist = d;
            best = item->gameObject();
        }
    }
    return best;
}
}  // namespace

Quorvale::Game::IDamagable* AutoplayBot::PickTarget(const Engine::Vector3& from) const {
    const BotObjective objective = BotObjective::Current();
    Quorvale::Game::IDamagable* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (auto* d : Engine::FindObjectsOfType<Quorvale::Game::IDamagable>()) {
        if (d->IsDead())
            continue;
        // Never the pig itself or anything it carries.
        auto* c = dynamic_cast<Engine::Component*>(d);
        if (c && c->transform()->IsChildOf(pig_->transform()))
            continue;
        // Only what the level counts; the rest it leaves alone (the street tactics still
        // answer whoever attacks).
        if (c && !objective.Counts(*c->gameObject()))
            continue;
        // A rampage scores off the street, not off a boss that outlasts the pig.
        if (objective.focus == BotObjective::Focus::Rampage &&
            dynamic_cast<Quorvale::Game::EnemyBoss*>(d))
            continue;
        const float dist = Engine::SqrMagnitude(d->Position() - from);
        if (dist < bestDist) {
            bestDist = dist;
            best = d;
        }
    }
    return best;
}

bool AutoplayBot::PackGivenUp(const Engine::Component& pack) const {
    const auto it = packsGivenUp_.find(pack.gameObject()->GetInstanceID());
    return it != packsGivenUp_.end() &&
           Engine::SqrMagnitude(it->second - pack.transform()->position()) < 1.0f;
}

bool AutoplayBot::ObjectDone(Engine::GameObject& obj) const {
    if (!obj.activeInHierarchy())
        return true;
    if (auto* prop = obj.GetComponent<Quorvale::Game::Destructible>())
        return prop->Destroyed();
    if (auto* item = obj.GetComponent<Quorvale::Game::InterractibleItem>())
        return item->Used();
    return true;
}

Engine::GameObject* AutoplayBot::PickObject(const Engine::Vector3& from) {
    Engine::GameObject* best = nullptr;
    float bestDist = seekRadius * seekRadius;
    auto consider = [&](Engine::GameObject* go) {
        if (visited_.count(go->GetInstanceID()) || ObjectDone(*go))
            return;
        const float dist = Engine::SqrMagnitude(go->transform()->position() - from);
        if (dist < bestDist) {
            bestDist = dist;
            best = go;
        }
    };
    for (auto* prop : Engine::FindObjectsOfType<Quorvale::Game::Destructible>())
        consider(prop->gameObject());
    for (auto* item : Engine::FindObjectsOfType<Quorvale::Game::InterractibleItem>())
        consider(item->gameObject());
    return best;
}

AutoplayBot::Goal AutoplayBot::ObjectGoal(const Engine::Vector3& pos, float dt) {
    Goal g;
    // Keep at the object being worked on until it is done with, then look for the next.
    Engine::GameObject* obj = current_.get();
    if (obj &&
        (ObjectDone(*obj) || strikesOnCurrent_ >= strikesPerObject || onGoalFor_ > giveUpSeconds)) {
        // Given up on: never again. Done with: a pooled pickup comes back as a new one.
        if (!ObjectDone(*obj))
            visited_.insert(obj->GetInstanceID());
        ++objectsDone_;
        obj = nullptr;
    }
    pickCooldown_ -= dt;
    if (!obj && pickCooldown_ <= 0) {
        pickCooldown_ = kPickEvery;
        obj = PickObject(pos);
        if (obj != current_.get()) {
            strikesOnCurrent_ = 0;
            onGoalFor_ = 0;
            nav_.Clear();
        }
    }
    current_ = obj;
    if (obj) {
        roaming_ = false;
        g.object = obj;
        g.position = obj->transform()->position();
        // Props are driven into and struck; pickups are driven through.
        const bool strike = obj->GetComponent<Quorvale::Game::Destructible>() != nullptr;
        g.reach = (strike ? 0.6f : 0.3f) + HalfFootprint(*obj);
        g.strike = strike;
        g.valid = true;
        return g;
    }
    return g;
}

AutoplayBot::Goal AutoplayBot::ChooseGoal(const Engine::Vector3& pos, float dt) {
    Goal g;
    // Hurt: a health pack in sight comes before anything else.
    if (pig_ && StreetTactics::HealthShare(*pig_) < healBelow) {
        Engine::GameObject* pack = NearestWaiting<Quorvale::Game::HealthPackItem>(
            pos, healRadius,
            [this](const Quorvale::Game::HealthPackItem& h) { return PackGivenUp(h); });
        if (pack && pack != current_.get()) {
            current_ = pack;
            onGoalFor_ = 0;
            nav_.Clear();
        } else if (pack && onGoalFor_ > giveUpSeconds) {
            // Out of reach (behind a wall, off the mesh): not this one where it lies now. A
            // pooled pack handed out elsewhere is worth a run again.
            packsGivenUp_[pack->GetInstanceID()] = pack->transform()->position();
            current_ = nullptr;
            pack = nullptr;
        }
        if (pack) {
            g.object = pack;
            g.position = pack->transform()->position();
            g.reach = 0.3f + HalfFootprint(*pack);
            g.valid = true;
            return g;
        }
    }
    // A coin level: the nearest coin first, wherever it lies.
    if (BotObjective::Current().focus == BotObjective::Focus::Coins) {
        Engine::GameObject* coin = NearestWaiting<Quorvale::Game::CoinItem>(
            pos, std::numeric_limits<float>::max(), [this](const Quorvale::Game::CoinItem& c) {
                return visited_.count(c.gameObject()->GetInstanceID()) > 0;
            });
        if (coin) {
            if (coin != current_.get()) {
                current_ = coin;
                onGoalFor_ = 0;
                nav_.Clear();
            } else if (onGoalFor_ > giveUpSeconds * 2) {
                visited_.insert(coin->GetInstanceID());  // out of reach: never again
                current_ = nullptr;
            }
            g.object = coin;
            g.position = coin->transform()->position();
            g.reach = 0.3f + HalfFootprint(*coin);
            g.valid = true;
            return g;
        }
    }
    // Rampaging: a prop or pickup (they stand still and score at once) before a living target,
    // unless one is right at hand.
    targetCooldown_ -= dt;
    if (targetCooldown_ <= 0 || (target_ && target_->IsDead())) {
        targetCooldown_ = kTargetEvery;
        target_ = PickTarget(pos);
    }
    if (target_ && target_->IsDead())
        target_ = nullptr;
    if (BotObjective::Current().focus == BotObjective::Focus::Rampage &&
        !(target_ && Engine::SqrMagnitude(target_->Position() - pos) < kAtHand * kAtHand)) {
        g = ObjectGoal(pos, dt);
        if (g.valid)
            return g;
    }
    if (Quorvale::Game::IDamagable* target = target_.get()) {
        g.position = target->Position();
        // A big target (a car) is in reach once its near side is.
        auto* c = dynamic_cast<Engine::Component*>(target);
        g.reach = attackRange + (c ? HalfFootprint(*c->gameObject()) : 0.0f);
        g.strike = true;
        g.valid = true;
        return g;
    }
    g = ObjectGoal(pos, dt);
    if (g.valid)
        return g;
    // Nothing to do nearby: roam to a random reachable point of the mesh.
    if (!BotNavigator::HasMesh())
        return g;
    if (!roaming_ || Flat(roamGoal_ - pos) < 2.5f || onGoalFor_ > giveUpSeconds * 2) {
        if (auto p = BotNavigator::RandomReachable(pos, roamRadius)) {
            roamGoal_ = *p;
            roaming_ = true;
            onGoalFor_ = 0;
            ++roamGoals_;
            nav_.SetGoal(pos, roamGoal_);
        } else {
            roaming_ = false;
        }
    }
    if (roaming_) {
        g.position = roamGoal_;
        g.reach = 1.0f;
        g.valid = true;
    }
    return g;
}

void AutoplayBot::Press(const char* button, bool down) {
    auto* input = Engine::InputSystem::Get();
    if (!input)
        return;
    if (down)
        input->State().PressVirtualButton(button, this);
    else
        input->State().ReleaseVirtualButton(button, this);
}

bool AutoplayBot::PlayAlong() {
    using Quorvale::Game::Tutorial;
    // An ad covers the screen: a player could press nothing under it.
    if (Quorvale::Ad::AdOnScreen())
        return true;
    auto* message = Engine::FindObjectOfType<Quorvale::Game::GameMessage>();
    if (message && message->IsShowing()) {
        readFor_ += Engine::Time::unscaledDeltaTime();
        if (readFor_ >= kReadSeconds) {
            readFor_ = 0;
            if (!Bot::Click(message->closeButton.get()))
                Bot::Click(message->closeButton2.get());
        }
        return true;
    }
    readFor_ = 0;
    auto* tutorial = Engine::FindObjectOfType<Tutorial>();
    if (!tutorial)
        return false;
    switch (tutorial->WaitingFor()) {
        case Tutorial::Waiting::Attack:
            if (attackHeld_ <= 0 && attackRest_ <= 0) {
                Press(kAttack, true);
                attackHeld_ = kTapSeconds;
                ++attacks_;
            }
            break;
        case Tutorial::Waiting::Jump:
            if (!jumpDown_) {
                Press(kJump, true);
                jumpDown_ = true;
                ++jumps_;
            }
            break;
        case Tutorial::Waiting::NextStep:
            if (tapRest_ <= 0 && Bot::Click(tutorial->nextStepButton.get()))
                tapRest_ = kTapSeconds;  // the tap lands next frame: one, then a look
            break;
        default:
            break;
    }
    return false;
}

void AutoplayBot::PrepareLookups() {
    // Every kind the bot looks for while it plays, listed when it meets the pig of a scene:
    // a kind first looked for later (the first hurt, the first fighter, the win) would walk
    // the whole city on that frame.
    Engine::PrepareTypeLists<
        Quorvale::Game::IDamagable, Quorvale::Game::Destructible, Quorvale::Game::InterractibleItem,
        Quorvale::Game::CoinItem, Quorvale::Game::HealthPackItem, Quorvale::Game::GameMessage,
        Quorvale::Game::Tutorial, Engine::UI::Button, Quorvale::Data::Levels::LevelCircle,
        Quorvale::Game::TrafficController, Quorvale::Game::StreetFighter,
        Quorvale::Game::PoliceEnemyCar, Quorvale::Game::EnemyBoss, Quorvale::Game::Car,
        Quorvale::Utils::Point>();
}

void AutoplayBot::EarlyFrame() {
    auto* input = Engine::InputSystem::Get();
    if (!input)
        return;
    if (!pig_) {
        pig_ = Engine::FindObjectOfType<Quorvale::Game::Character>();
        if (pig_) {
            home_ = pig_->transform()->position();
            PrepareLookups();
        }
    }
    Quorvale::Game::Character* pig = pig_.get();
    if (!pig || pig->IsDead()) {
        input->State().ReleaseSource(this);
        return;
    }
    const float dt = Engine::Time::deltaTime();
    const Engine::Vector3 pos = pig->transform()->position();
    distance_ +=
        Engine::Magnitude(Engine::Vector3(pos.x - lastPosition_.x, 0, pos.z - lastPosition_.z));

    // Attack is a tap: held for a few frames, then released for as long before the next,
    // so that every tap is a new press.
    if (attackHeld_ > 0) {
        attackHeld_ -= dt;
        if (attackHeld_ <= 0) {
            Press(kAttack, false);
            attackRest_ = kTapSeconds;
        }
    } else if (attackRest_ > 0) {
        attackRest_ -= dt;
    }
    tapRest_ -= Engine::Time::unscaledDeltaTime();
    if (jumpDown_) {
        Press(kJump, false);
        jumpDown_ = false;
    }

    if (PlayAlong()) {
        input->State().SetVirtualAxis(kVertical, 0, this);
        input->State().SetVirtualAxis(kHorizontal, 0, this);
        lastPosition_ = pos;
        return;
    }

    // A ring level: fly the chain, nothing else.
    if (Engine::GameObject* ring = BotFlight::NextRing(pos)) {
        const Engine::Vector3 velocity = pig->rb ? pig->rb->velocity() : Engine::Vector3(0);
        Engine::GameObject* next = BotFlight::RingAfter(*ring);
        const Engine::Vector3 after = next ? next->transform()->position() : Engine::Vector3(0);
        const FlightCommand c =
            flight_.Steer(*pig->transform(), velocity, ring->transform()->position(),
                          next ? &after : nullptr, dt);
        input->State().SetVirtualAxis(kHorizontal, c.turn, this);
        input->State().SetVirtualAxis(kVertical, c.drive ? 1.0f : 0.0f, this);
        if (c.thrust != flyDown_) {
            Press(kFly, c.thrust);
            flyDown_ = c.thrust;
        }
        lastPosition_ = pos;
        return;
    }
    // Hurt with the jetpack on: up and out of the officers' reach while it lasts, steering as
    // on the ground.
    const Quorvale::Game::Jetpack* jetpack = pig->jetpack.get();
    const bool escape =
        jetpack && jetpack->Active() && StreetTactics::HealthShare(*pig) < street.retreatBelow;
    const bool thrust = escape && pos.y < escapeHeight;
    if (thrust != flyDown_) {
        Press(kFly, thrust);
        flyDown_ = thrust;
    }

    // The street's tactics override the bot's own choice of goal.
    street.shunBosses = BotObjective::Current().focus == BotObjective::Focus::Rampage;
    const StreetTactics::Move move = street.Decide(*pig, home_);
    if (move.kind == StreetTactics::Move::Kind::Drive)
        retreating_ += dt;
    Goal goal;
    if (move.kind == StreetTactics::Move::Kind::Free) {
        goal = ChooseGoal(pos, dt);
    } else {
        goal.position = move.to;
        goal.strike = move.kind == StreetTactics::Move::Kind::Strike;
        goal.reach = attackRange + move.reach;  // the tactics give the target's extent
        if (!goal.strike) {
            // Running off: a step the tactics point at is a heading, so keep driving along it.
            Engine::Vector3 along = move.to - pos;
            along.y = 0;
            const float length = Flat(along);
            if (length > 1e-3f && length < kRunAhead)
                goal.position = pos + along * (kRunAhead / length);
            goal.reach = 0.5f;
        }
        goal.valid = true;
    }
    if (!goal.valid) {
        input->State().SetVirtualAxis(kVertical, 0, this);
        input->State().SetVirtualAxis(kHorizontal, 0, this);
        lastPosition_ = pos;
        return;
    }
    onGoalFor_ += dt;
    const float dist = Flat(goal.position - pos);
    const bool close = dist < goal.reach;

    // Far goals are reached along the mesh; the last metres (and scenes without a mesh) go
    // straight.
    Engine::Vector3 aim = goal.position;
    if (!close && dist > goal.reach + 2.0f && BotNavigator::HasMesh()) {
        const bool moved = Flat(nav_.goal() - goal.position) > 2.0f;
        if (moved || !nav_.HasPath() || nav_.Tick(dt))
            nav_.SetGoal(pos, goal.position);
        aim = nav_.Steer(pos);
    }
    Engine::Vector3 to = aim - pos;
    to.y = 0;
    const float yaw = SignedYaw(pig->transform()->forward(), to);

    const float turn = Engine::Mathf::Clamp(yaw / 45.0f, -1.0f, 1.0f);
    input->State().SetVirtualAxis(kHorizontal,
                                  std::fabs(yaw) > facingToleranceDeg * 0.5f ? turn : 0.0f, this);
    const bool facing = std::fabs(yaw) < facingToleranceDeg;
    input->State().SetVirtualAxis(kVertical, (!close && std::fabs(yaw) < 60.0f) ? 1.0f : 0.0f,
                                  this);

    // With the bazooka, a rocket at any living target in sight (it recharges on its own).
    Quorvale::Game::Bazooka* bazooka = pig->bazooka.get();
    if (bazooka && bazooka->bazookaState && !bazooka->bazookaBlock && goal.strike && !goal.object &&
        facing && dist < bazookaRange && dist > bazookaMinRange) {
        // Through its on-screen button, as a player fires it.
        if (Engine::UI::Button* button = bazooka->bazookaButton.get()) {
            if (tapRest_ <= 0 && Bot::Click(button)) {
                tapRest_ = kTapSeconds;
                ++rockets_;
            }
        } else {
            bazooka->Fire();
            ++rockets_;
        }
    }
    const bool carInFront = move.kind == StreetTactics::Move::Kind::Drive
                                ? street.CruiserInFront(*pig)
                                : street.CarInFront(*pig);
    if (((goal.strike && close && facing) || carInFront) && attackHeld_ <= 0 && attackRest_ <= 0) {
        Press(kAttack, true);
        attackHeld_ = kTapSeconds;
        ++attacks_;
        if (goal.object)
            ++strikesOnCurrent_;
    }
    if (goal.object && !goal.strike && close)
        strikesOnCurrent_ = strikesPerObject;  // touched: done with it

    // Driving but not moving: hop over whatever is in the way; stuck again and again, give
    // the goal up.
    const bool driving = !close && std::fabs(yaw) < 60.0f;
    const float moved = Engine::Magnitude(pos - lastPosition_);
    stuckFor_ = (driving && moved < 0.01f) ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > stuckSeconds) {
        Press(kJump, true);
        jumpDown_ = true;
        ++jumps_;
        stuckFor_ = 0;
        if (++stuckTimes_ >= 3) {
            stuckTimes_ = 0;
            onGoalFor_ = giveUpSeconds * 2 + 1;
            nav_.Clear();
        }
    }
    lastPosition_ = pos;
}

AutoplayBot::~AutoplayBot() {
    if (auto* input = Engine::InputSystem::Get())
        input->State().ReleaseSource(this);
}

}  // namespace Content
