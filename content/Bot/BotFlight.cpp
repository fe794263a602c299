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
    c.turn = std::clamp(wrapped / turnFullAtDeg, -1.0f, 1.0f);
    if (std::fabs(c.turn) < 0.3f)
        c.turn = 0;  // a stick under a quarter does not turn in the air
    // Height: keep a little over the ring's centre until it is close, then its centre, with
    // the climb or fall of the next moment taken into account.
    const float wanted = ring.y + (flat > 6.0f ? cruiseAbove : 0.0f);
    const float ahead = pos.y + velocity.y * climbLead;
    c.thrust = ahead < wanted;
    // Facing away: climb in place rather than drift off while turning.
    if (std::fabs(wrapped) > 70.0f && pos.y > ring.y - 1.0f)
        c.thrust = pos.y + velocity.y * climbLead < ring.y - 0.5f;
    c.drive = std::fabs(wrapped) < 45.0f;
    return c;
}

}  // namespace Content
