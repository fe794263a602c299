#include "content/Bot/BotFlight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Game/Levels/LevelCircle.h"
#include "game/Game/Player/Character.h"

namespace Content {
namespace {
Engine::Vector3 Flat(const Engine::Vector3& v) {
    return {v.x, 0, v.z};
}
// Signed degrees from heading a to heading b around +Y.
float YawBetween(const Engine::Vector3& a, const Engine::Vector3& b) {
    const float deg = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * Engine::Mathf::Rad2Deg;
    return std::remainder(deg, 360.0f);
}
// The stick must be past the turn threshold to turn the pig at all.
constexpr float kLeastStick = Quorvale::Game::Character::kTurnThreshold + 0.09f;
}  // namespace

Engine::GameObject* BotFlight::NextRing(const Engine::Vector3& from) {
    Engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto* ring : Engine::FindObjectsOfType<Quorvale::Data::Levels::LevelCircle>()) {
        Engine::GameObject* go = ring->gameObject();
        if (!go->activeInHierarchy())
            continue;
        const float d = Engine::SqrMagnitude(go->transform()->position() - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = go;
        }
    }
    return best;
}

Engine::GameObject* BotFlight::RingAfter(const Engine::GameObject& ring) {
    auto* circle = ring.GetComponent<Quorvale::Data::Levels::LevelCircle>();
    return circle && !circle->lastCircle ? circle->nextCircle.get() : nullptr;
}

FlightCommand BotFlight::Steer(const Engine::Transform& pig, const Engine::Vector3& velocity,
                               const Engine::Vector3& ring, const Engine::Vector3* after,
                               float dt) {
    using Quorvale::Game::Character;
    FlightCommand c;
    dt = std::max(dt, 0.0f);
    const Engine::Vector3 pos = pig.position();
    // The heading once the last command has turned the pig through the coming frame.
    const float pending = std::fabs(last_.turn) > Character::kTurnThreshold
                              ? Character::kTurnDegreesPerSecond * last_.turn * dt
                              : 0.0f;
    const Engine::Vector3 fwd = Flat(Engine::AngleAxis(pending, Engine::Vec3::up) * pig.forward());
    const Engine::Vector3 to = Flat(ring - pos);
    const float flat = Engine::Magnitude(to);
    const Engine::Vector3 dir = flat > 1e-3f ? to / flat : fwd;
    const Engine::Vector3 ground = Flat(velocity);

    // The speed wanted now: what still lets it slow to the speed it can take the next turn
    // of the chain at by the time it is at the ring.
    float passSpeed = maxSpeed;
    if (after) {
        const Engine::Vector3 leg = Flat(*after - ring);
        const float length = Engine::Magnitude(leg);
        if (length > 1e-3f) {
            const float straight = std::clamp(glm::dot(dir, leg / length), 0.0f, 1.0f);
            passSpeed = cornerSpeed + (maxSpeed - cornerSpeed) * straight;
        }
    }
    const float wantSpeed = std::min(maxSpeed, std::sqrt(passSpeed * passSpeed + 2 * brake * flat));
    const Engine::Vector3 change = dir * wantSpeed - ground;
    const float changeSize = Engine::Magnitude(change);
    // Thrust pushes the way the pig faces: face along the change it needs, or at the ring
    // once the velocity is near enough.
    const Engine::Vector3 heading = changeSize > steerSlack ? change : dir;
    float wrapped = YawBetween(fwd, heading);
    // Turning round, keep to the side it began on: near half a turn the shorter side flips
    // from frame to frame, and a stick that swaps sides every frame goes nowhere.
    if (std::fabs(wrapped) > 150.0f && last_.turn != 0 &&
        std::signbit(wrapped) != std::signbit(last_.turn))
        wrapped = std::copysign(360.0f - std::fabs(wrapped), last_.turn);
    const float error = std::fabs(wrapped);
    // A full stick turns this far in one frame; never past the heading within it, and under
    // the smallest stick that turns at all, not at all.
    const float perFrame = Character::kTurnDegreesPerSecond * dt;
    const float stick = std::min(1.0f, error / std::max(turnFullAtDeg, perFrame));
    const float deadBand = std::max(1.5f, kLeastStick * perFrame);
    c.turn = error < deadBand ? 0.0f : std::copysign(std::max(stick, kLeastStick), wrapped);

    // Height: a little over the ring's centre until it is close, then its centre, looked at
    // from where the last command leaves the pig after the coming frame, and a moment on.
    const float wanted = ring.y + (flat > 6.0f ? cruiseAbove : 0.0f);
    const float lift = last_.thrust ? liftWhileThrusting : -9.81f;
    const float climbNext = velocity.y + lift * dt;
    const float ahead = pos.y + (velocity.y + climbNext) * 0.5f * dt + climbNext * climbLead;
    c.thrust = ahead < wanted;
    // Thrust facing away from the change it needs only makes things worse: sink a little
    // instead while turning.
    const bool pushesWrong = changeSize > steerSlack && glm::dot(fwd, change) < 0.3f * changeSize;
    if (pushesWrong && ahead > wanted - sagAllowed)
        c.thrust = false;
    c.drive = error < 45.0f;
    last_ = c;
    return c;
}

}  // namespace Content
