#include "content/Bot/AutoplayBot.h"

#include <cmath>
#include <limits>

#include "engine/input/InputSystem.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Game/IDamagable.h"
#include "game/Game/Pickups/InterractibleItem.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerActions.h"

namespace Content {
namespace {
using namespace Quorvale::Game::PlayerActions;
constexpr float kTapSeconds = 0.1f;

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
    auto consider = [&](const Engine::Vector3& at, bool strike) {
        const float score =
            Engine::SqrMagnitude(at - from) * (strike ? 1.0f : sideGoalWeight * sideGoalWeight);
        if (score < bestScore) {
            bestScore = score;
            goal = Goal{at, strike};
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
        consider(d->Position(), true);
    }
    for (auto* item : Engine::FindObjectsOfType<Quorvale::Game::InterractibleItem>())
        if (!item->Used())
            consider(item->transform()->position(), false);
    for (auto* prop : Engine::FindObjectsOfType<Quorvale::Game::Destructible>())
        if (!prop->Destroyed())
            consider(prop->Position(), false);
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

    Goal goal;
    if (!PickGoal(pos, goal)) {
        input->State().SetVirtualAxis(kVertical, 0, this);
        input->State().SetVirtualAxis(kHorizontal, 0, this);
        lastPosition_ = pos;
        return;
    }
    Engine::Vector3 to = goal.position - pos;
    to.y = 0;
    const float dist = Engine::Magnitude(to);
    const float yaw = SignedYaw(pig->transform()->forward(), to);

    const float turn = Engine::Mathf::Clamp(yaw / 45.0f, -1.0f, 1.0f);
    input->State().SetVirtualAxis(kHorizontal,
                                  std::fabs(yaw) > facingToleranceDeg * 0.5f ? turn : 0.0f, this);
    const bool facing = std::fabs(yaw) < facingToleranceDeg;
    // Places to drive through are never close enough to stop for.
    const bool close = goal.strike && dist < attackRange;
    input->State().SetVirtualAxis(kVertical, (!close && std::fabs(yaw) < 60.0f) ? 1.0f : 0.0f,
                                  this);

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
