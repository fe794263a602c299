#include "content/Bot/BotFlight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Game/Levels/LevelCircle.h"

namespace Content {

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

FlightCommand BotFlight::Steer(const Engine::Transform& pig, const Engine::Vector3& velocity,
                               const Engine::Vector3& ring) const {
    FlightCommand c;
    const Engine::Vector3 pos = pig.position();
    Engine::Vector3 to = ring - pos;
    to.y = 0;
    const float flat = Engine::Magnitude(to);
    const Engine::Vector3 fwd = pig.forward();
    const float yaw = (std::atan2(to.x, to.z) - std::atan2(fwd.x, fwd.z)) * Engine::Mathf::Rad2Deg;
    const float wrapped = std::remainder(yaw, 360.0f);
    // A stick at a quarter or less does not turn in the air: past a few degrees of error
    // the stick is at least a third over.
    const float error = std::fabs(wrapped);
    c.turn = error < 3.0f ? 0.0f
                          : std::copysign(std::clamp(error / turnFullAtDeg, 0.34f, 1.0f), wrapped);
    // Height: keep a little over the ring's centre until it is close, then its centre, with
    // the climb or fall of the next moment taken into account.
    const float wanted = ring.y + (flat > 6.0f ? cruiseAbove : 0.0f);
    const float ahead = pos.y + velocity.y * climbLead;
    c.thrust = ahead < wanted;
    // Thrust also pushes forward and nothing brakes in the air: above cruising speed the pig
    // may sag a little before it thrusts again, so it can still make the next turn.
    const float speed = Engine::Magnitude(Engine::Vector3(velocity.x, 0, velocity.z));
    if (speed > maxSpeed && ahead > wanted - sagWhenFast)
        c.thrust = false;
    // Facing away: climb in place rather than drift off while turning.
    if (std::fabs(wrapped) > 70.0f && pos.y > ring.y - 1.0f)
        c.thrust = pos.y + velocity.y * climbLead < ring.y - 0.5f;
    c.drive = std::fabs(wrapped) < 45.0f;
    return c;
}

}  // namespace Content
