#include "content/Bot/AutoplayBot.h"

#include <cmath>
#include <limits>

#include "engine/input/InputSystem.h"
#include "game/Foundation/Utils/Point.h"
#include "game/Game/IDamagable.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Player/PlayerActions.h"
#include "game/Game/Population/Car.h"
#include "game/Game/Population/EnemyBoss.h"
#include "game/Game/Population/StreetFighter.h"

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

Quorvale::Game::IDamagable* AutoplayBot::PickTarget(const Engine::Vector3& from,
                                                    float health) const {
    Quorvale::Game::IDamagable* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (auto* d : Engine::FindObjectsOfType<Quorvale::Game::IDamagable>()) {
        if (d->IsDead())
            continue;
        if (health < bossAbove && dynamic_cast<Quorvale::Game::EnemyBoss*>(d))
            continue;
        // Never the pig itself or anything it carries.
        auto* c = dynamic_cast<Engine::Component*>(d);
        if (c && c->transform()->IsChildOf(pig_->transform()))
            continue;
        const float dist = Engine::SqrMagnitude(d->Position() - from);
        if (dist < bestDist) {
            bestDist = dist;
            best = d;
        }
    }
    return best;
}

Engine::Vector3 AutoplayBot::AwayFromBoss(const Engine::Vector3& from) const {
    Engine::Vector3 away(0);
    for (auto* boss : Engine::FindObjectsOfType<Quorvale::Game::EnemyBoss>()) {
        if (boss->IsDead())
            continue;
        Engine::Vector3 d = from - boss->transform()->position();
        d.y = 0;
        const float dist = Engine::Magnitude(d);
        if (dist < boss->pursueRangeDist + 6 && dist > 1e-3f)
            away += d / (dist * dist);
    }
    return away;
}

Quorvale::Game::IDamagable* AutoplayBot::NearestAttacker(const Engine::Vector3& from) const {
    Quorvale::Game::IDamagable* best = nullptr;
    float bestDist = threatRadius * threatRadius;
    const Quorvale::Game::IDamagable* self = pig_.get();
    for (auto* f : Engine::FindObjectsOfType<Quorvale::Game::StreetFighter>()) {
        auto* d = dynamic_cast<Quorvale::Game::IDamagable*>(f);
        if (!d || d->IsDead() || f->Target() != self || dynamic_cast<Quorvale::Game::EnemyBoss*>(f))
            continue;
        const float dist = Engine::SqrMagnitude(d->Position() - from);
        if (dist < bestDist) {
            bestDist = dist;
            best = d;
        }
    }
    return best;
}

bool AutoplayBot::CarInFront(const Quorvale::Game::Character& pig) const {
    const Engine::Vector3 at = pig.transform()->position();
    for (auto* car : Engine::FindObjectsOfType<Quorvale::Game::Car>()) {
        if (car->IsDead())
            continue;
        Engine::Vector3 to = car->Position() - at;
        to.y = 0;
        if (Engine::Magnitude(to) < carReach &&
            std::fabs(SignedYaw(pig.transform()->forward(), to)) < 45.0f)
            return true;
    }
    return false;
}

void AutoplayBot::Steer(Quorvale::Game::Character& pig, const Engine::Vector3& to, bool drive) {
    auto* input = Engine::InputSystem::Get();
    const float yaw = SignedYaw(pig.transform()->forward(), to);
    const float turn = Engine::Mathf::Clamp(yaw / 45.0f, -1.0f, 1.0f);
    input->State().SetVirtualAxis(kHorizontal,
                                  std::fabs(yaw) > facingToleranceDeg * 0.5f ? turn : 0.0f, this);
    input->State().SetVirtualAxis(kVertical, (drive && std::fabs(yaw) < 60.0f) ? 1.0f : 0.0f, this);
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
    if (!pig_) {
        pig_ = Engine::FindObjectOfType<Quorvale::Game::Character>();
        if (pig_)
            home_ = pig_->transform()->position();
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
    if (jumpDown_) {
        Press(kJump, false);
        jumpDown_ = false;
    }

    const auto* stats = pig->GetComponent<Quorvale::Game::CharacterStats>();
    const float health =
        stats && stats->MaxHealth() > 0 ? stats->Health() / stats->MaxHealth() : 1.0f;
    // A boss it is not fit for: keep out of its reach.
    if (health < bossAbove) {
        const Engine::Vector3 away = AwayFromBoss(pos);
        if (Engine::SqrMagnitude(away) > 0) {
            retreating_ += dt;
            // Run away, but bend back towards where the run began so as not to leave the map.
            Engine::Vector3 home = home_ - pos;
            home.y = 0;
            Steer(*pig, Engine::Normalized(away) + 0.02f * home, true);
            const float moved = Engine::Magnitude(pos - lastPosition_);
            stuckFor_ = moved < 0.01f ? stuckFor_ + dt : 0.0f;
            if (stuckFor_ > stuckSeconds) {
                Press(kJump, true);
                jumpDown_ = true;
                ++jumps_;
                stuckFor_ = 0;
            }
            lastPosition_ = pos;
            return;
        }
    }
    // Whoever is already after the pig comes first; low on health it starts no new fight and
    // stands where it is.
    Quorvale::Game::IDamagable* target = NearestAttacker(pos);
    if (!target && health >= retreatBelow)
        target = PickTarget(pos, health);
    if (!target && health < retreatBelow) {
        // Off the road: the nearest sidewalk point (sidewalks run both ways, lanes one way).
        const Quorvale::Utils::Point* refuge = nullptr;
        float best = std::numeric_limits<float>::max();
        for (auto* p : Engine::FindObjectsOfType<Quorvale::Utils::Point>()) {
            if (!p->previousPoint)
                continue;
            const float d = Engine::SqrMagnitude(p->transform()->position() - pos);
            if (d < best) {
                best = d;
                refuge = p;
            }
        }
        if (refuge && best > 1.0f) {
            Engine::Vector3 to = refuge->transform()->position() - pos;
            to.y = 0;
            Steer(*pig, to, true);
            lastPosition_ = pos;
            return;
        }
    }
    if (!target) {
        input->State().SetVirtualAxis(kVertical, 0, this);
        input->State().SetVirtualAxis(kHorizontal, 0, this);
        lastPosition_ = pos;
        return;
    }
    Engine::Vector3 aim = target->Position();
    float reach = attackRange;
    if (const auto* car = dynamic_cast<const Quorvale::Game::Car*>(target)) {
        // Meet a moving car where it will be, and strike it from its side or front.
        const float eta = Engine::Magnitude(aim - pos) / 5.0f;
        aim += car->transform()->forward() * car->speed * std::min(eta, 1.5f);
        reach = carReach;
    }
    Engine::Vector3 to = aim - pos;
    to.y = 0;
    const float dist = Engine::Magnitude(to);
    const float yaw = SignedYaw(pig->transform()->forward(), to);
    const bool facing = std::fabs(yaw) < facingToleranceDeg;
    const bool close = dist < reach;
    Steer(*pig, to, !close);

    if (((close && facing) || CarInFront(*pig)) && attackHeld_ <= 0 && attackRest_ <= 0) {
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
