#include "content/Bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Game/IDamagable.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/Tutorial.h"
#include "game/Game/Pickups/InterractibleItem.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerActions.h"

namespace Content {
namespace {
using namespace Quorvale::Game::PlayerActions;
constexpr float kTapSeconds = 0.1f;
constexpr float kReadSeconds = 0.5f;
constexpr float kSameGoalDistance = 0.5f;  // a goal moved less than this is the same one
constexpr float kKeepGoalFactor = 0.5f;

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
}  // namespace

bool AutoplayBot::PickGoal(const Engine::Vector3& from, Goal& goal) const {
    float bestScore = std::numeric_limits<float>::max();
    bool found = false;
    auto consider = [&](const Engine::Vector3& at, bool strike, float extent) {
        float score =
            Engine::SqrMagnitude(at - from) * (strike ? 1.0f : sideGoalWeight * sideGoalWeight);
        // The goal of the last frame wins a near tie, so two targets side by side do not turn
        // the pig back and forth between them.
        if (hasLastGoal_ &&
            Engine::SqrMagnitude(at - lastGoal_) < kSameGoalDistance * kSameGoalDistance)
            score *= kKeepGoalFactor;
        if (score < bestScore) {
            bestScore = score;
            goal = Goal{at, strike, extent};
            found = true;
        }
    };
    for (auto* d : Engine::FindObjectsOfType<Quorvale::Game::IDamagable>()) {
        if (d->IsDead())
            continue;
        // Never the pig itself or anything it carries.
        auto* c = dynamic_cast<Engine::Component*>(d);
        if (c && c->transform()->IsChildOf(pig_->transform()))
            continue;
        // A big target (a car) is in range once its near side is, not only its middle.
        float extent = 0;
        if (c) {
            if (auto* collider = c->GetComponent<Engine::Collider>();
                collider && !collider->isTrigger()) {
                const Engine::Vector3 size = collider->bounds().size();
                extent = 0.5f * std::min(size.x, size.z);
            }
        }
        consider(d->Position(), true, extent);
    }
    for (auto* item : Engine::FindObjectsOfType<Quorvale::Game::InterractibleItem>())
        if (!item->Used())
            consider(item->transform()->position(), false, 0.0f);
    for (auto* prop : Engine::FindObjectsOfType<Quorvale::Game::Destructible>())
        if (!prop->Destroyed())
            consider(prop->Position(), false, 0.0f);
    return found;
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
    auto* message = Engine::FindObjectOfType<Quorvale::Game::GameMessage>();
    if (message && message->IsShowing()) {
        readFor_ += Engine::Time::unscaledDeltaTime();
        if (readFor_ >= kReadSeconds && message->closeButton) {
            readFor_ = 0;
            message->closeButton->onClick.Raise();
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
            if (tutorial->nextStepButton && tutorial->nextStepButton->gameObject()->activeSelf())
                tutorial->nextStepButton->onClick.Raise();
            break;
        default:
            break;
    }
    return false;
}

void AutoplayBot::EarlyFrame() {
    auto* input = Engine::InputSystem::Get();
    if (!input)
        return;

    if (!pig_)
        pig_ = Engine::FindObjectOfType<Quorvale::Game::Character>();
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

    Goal goal;
    hasLastGoal_ = PickGoal(pos, goal);
    if (!hasLastGoal_) {
        input->State().SetVirtualAxis(kVertical, 0, this);
        input->State().SetVirtualAxis(kHorizontal, 0, this);
        lastPosition_ = pos;
        return;
    }
    lastGoal_ = goal.position;
    Engine::Vector3 to = goal.position - pos;
    to.y = 0;
    const float dist = Engine::Magnitude(to);
    const float yaw = SignedYaw(pig->transform()->forward(), to);

    const float turn = Engine::Mathf::Clamp(yaw / 45.0f, -1.0f, 1.0f);
    input->State().SetVirtualAxis(kHorizontal,
                                  std::fabs(yaw) > facingToleranceDeg * 0.5f ? turn : 0.0f, this);
    const bool facing = std::fabs(yaw) < facingToleranceDeg;
    // Places to drive through are never close enough to stop for.
    const bool close = goal.strike && dist < attackRange + goal.extent;
    input->State().SetVirtualAxis(kVertical, (!close && std::fabs(yaw) < 60.0f) ? 1.0f : 0.0f,
                                  this);

    // With the bazooka, a rocket at anything in sight (it recharges on its own).
    Quorvale::Game::Bazooka* bazooka = pig->bazooka.get();
    if (bazooka && bazooka->bazookaState && !bazooka->bazookaBlock && facing &&
        dist < bazookaRange) {
        bazooka->Fire();
        ++rockets_;
    }
    if (close && facing && attackHeld_ <= 0 && attackRest_ <= 0) {
        Press(kAttack, true);
        attackHeld_ = kTapSeconds;
        ++attacks_;
    }

    // Driving but not moving: hop over whatever is in the way.
    const bool driving = !close && std::fabs(yaw) < 60.0f;
    const float moved = Engine::Magnitude(pos - lastPosition_);
    stuckFor_ = (driving && moved < 0.01f) ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > stuckSeconds) {
        Press(kJump, true);
        jumpDown_ = true;
        ++jumps_;
        stuckFor_ = 0;
    }
    lastPosition_ = pos;
}

AutoplayBot::~AutoplayBot() {
    if (auto* input = Engine::InputSystem::Get())
        input->State().ReleaseSource(this);
}

}  // namespace Content
