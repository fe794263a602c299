/*
 * Copies the target's position and heading to the marker from an endless coroutine; without a
 * target a pass does nothing, so one assigned later is picked up.
 */
#include "game/Game/Map/MapObject.h"

#include <cmath>

namespace Quorvale::Game {

void MapObject::Start() {
    StartCoroutine(FollowCr());
}

void MapObject::Follow() {
    if (!target)
        return;
    transform()->SetPosition(target->position() + Engine::Vector3(0, kHeight, 0));
    const Engine::Vector3 f = target->forward();
    // Yaw alone keeps the marker level when the target tilts: forward (1, 0, 0) gives 90 degrees,
    // (0, 0, 1) gives 0.
    const float yaw = std::atan2(f.x, f.z) * Engine::Mathf::Rad2Deg;
    transform()->SetRotation(Engine::Euler(0, yaw, 0));
}

Engine::Routine MapObject::FollowCr() {
    for (;;) {
        Follow();
        co_await Engine::WaitRealSeconds(1);
    }
}

}  // namespace Quorvale::Game
