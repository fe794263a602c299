/*
 * Runs two endless loops from Awake, both paced by spawnTime: one places objects, the other
 * recalls distant ones. A placement passes through a chain that can stop at each step: ground
 * probe, nearest spawner, its nearest point, clearance check, pool. Only then is the object
 * listed, announced and linked to this controller and its first path point. ReturnInPull is the
 * way out for recalled objects and for those that give themselves back, and spawnedObjects is the
 * list that the loops and the limit share.
 */
#include "game/Game/Population/TrafficController.h"

#include <algorithm>
#include <limits>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Population/MovingObject.h"

namespace Quorvale::Game {
namespace {
constexpr int kProbes = 50;
constexpr float kProbeHeight = 500;
// From 500 above the player, the ray reaches down to 1000 below it.
constexpr float kProbeLength = 1500;
}  // namespace

void TrafficController::Awake() {
    if (Engine::GameObject* p = Engine::GameObject::FindWithTag("Player"))
        player = p->transform();
    spawnDestroyRadiusSquare = spawnDestroyRadius * spawnDestroyRadius;
    spawnedObjects.clear();
    layerMaskCached = carLayerMask.value;
    StartCoroutine(SpawnOneByOne());
    StartCoroutine(ReturnInPullIfFarFromPlayer());
}

Engine::Routine TrafficController::SpawnOneByOne() {
    for (;;) {
        // The wait comes first so that both continues below still pause; otherwise a full list
        // would spin without end.
        co_await Engine::WaitSeconds(spawnTime);
        if (static_cast<int>(spawnedObjects.size()) >= maxObjectCount)
            continue;
        if (movingObjectNames.empty()) {
            ++skips_.noObject;
            continue;
        }
        const auto pick = static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(movingObjectNames.size())));
        Spawn(movingObjectNames[pick]);
    }
}

Engine::Routine TrafficController::ReturnInPullIfFarFromPlayer() {
    for (;;) {
        co_await Engine::WaitSeconds(spawnTime);
        const Engine::Transform* p = player.get();
        if (!p)
            continue;
        const Engine::Vector3 at = p->position();
        MovingObject* far = nullptr;
        for (const auto& obj : spawnedObjects) {
            MovingObject* o = obj.get();
            if (o &&
                Engine::SqrMagnitude(o->transform()->position() - at) > spawnDestroyRadiusSquare) {
                far = o;
                break;
            }
        }
        // Returned only after the loop, because ReturnInPull erases from the list being walked and
        // would invalidate its iterator.
        if (far) {
            ++skips_.recalled;
            ReturnInPull(far);
        }
    }
}

void TrafficController::Spawn(const std::string& movingObjName) {
    if (!player) {
        // The player may be built after the controller; look again.
        if (Engine::GameObject* p = Engine::GameObject::FindWithTag("Player"))
            player = p->transform();
        if (!player) {
            ++skips_.noGround;
            return;
        }
    }
    const std::optional<Engine::Vector3> p = FindPositionForSpawn(movingObjName);
    if (!p) {
        ++skips_.noGround;
        return;
    }
    Engine::Transform* start = GetStartTransformForMovingObj(spawners, *p);
    if (!start) {
        ++skips_.noPoint;
        return;
    }
    if (Engine::Physics::CheckSphere(start->position(), dontSpawnIfCloserThen, layerMaskCached,
                                     Engine::QueryTriggerInteraction::UseGlobal)) {
        ++skips_.blocked;
        return;
    }
    Engine::GameObject* go = nullptr;
    try {
        // Handed out on its start point: the ground probed around the player may lie off the
        // navigation mesh (a walker's agent would wake there and fail to join it).
        go = ObjectPoolManager::Instance()->Acquire(movingObjName, start->position(),
                                                    start->rotation());
    } catch (const Hushwell::HushwellPoolException&) {
        go = nullptr;  // logged by the pool; try again at the next interval
    }
    MovingObject* obj = go ? go->GetComponent<MovingObject>() : nullptr;
    if (!obj) {
        // The same counter covers a failed hand-out and an entry of the wrong kind; only the
        // latter has an object to release.
        ++skips_.noObject;
        if (go) {
            Engine::Log::Warning("TrafficController '" + name() + "': pool entry '" +
                                 movingObjName + "' holds no moving object; given back");
            ObjectPoolManager::Instance()->Release(go);
        }
        return;
    }
    spawnedObjects.emplace_back(obj);
    ++skips_.spawned;
    skips_.peak = std::max(skips_.peak, static_cast<int>(spawnedObjects.size()));
    // Handlers run before the lines below, so they cannot count on this placement's controller or
    // target being set.
    if (Spawned.HasSubscribers())
        Spawned.Raise(obj);
    obj->transform()->SetPositionAndRotation(start->position(), start->rotation());
    if (auto* agent = obj->GetComponent<Engine::NavMeshAgent>())
        agent->Warp(start->position());
    obj->controller = this;
    // Stays null when the start carries no Point, and EnterMove then picks no next goal.
    obj->target = start->GetComponent<Utils::Point>();
}

// Draws up to 50 spots in a disc around the player and returns the first ground hit; a spot too
// near or a missed ray uses up a try. With radii 40 and 100, an offset of (24, 10) is 26 long and
// skipped, while (60, 45) is 75 long and probed. The player must be set, as Spawn ensures.
std::optional<Engine::Vector3> TrafficController::FindPositionForSpawn(
    const std::string& /*car*/) const {
    const Engine::Vector3 center = player->position();
    for (int i = 0; i < kProbes; ++i) {
        const Engine::Vector2 disc = Engine::Random::insideUnitCircle() * spawnMaxRadius;
        const Engine::Vector3 c = center + Engine::Vector3(disc.x, kProbeHeight, disc.y);
        const Engine::Vector2 flat(c.x - center.x, c.z - center.z);
        if (glm::length(flat) < spawnMinRadius)
            continue;
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(c, Engine::Vec3::down, &hit, kProbeLength, raycastMask,
                                     Engine::QueryTriggerInteraction::Ignore))
            return hit.point;
    }
    return std::nullopt;
}

// Picks the group first by the spawner's own position, then the point inside that group, so the
// result need not be the nearest point of all. If one spawner is 10 away with its point at 30, and
// another is 20 away with a point at 15, the point at 30 wins.
Engine::Transform* TrafficController::GetStartTransformForMovingObj(
    const std::vector<Engine::Ref<Utils::PathPointSpawner>>& list,
    const Engine::Vector3& objTransformPos) const {
    const Utils::PathPointSpawner* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& s : list) {
        const Utils::PathPointSpawner* spawner = s.get();
        if (!spawner || spawner->objects.empty())
            continue;  // an empty group offers no start point
        const float d = Engine::SqrMagnitude(spawner->transform()->position() - objTransformPos);
        if (d < best) {
            best = d;
            nearest = spawner;
        }
    }
    return nearest ? GetClosiestPoint(*nearest, objTransformPos) : nullptr;
}

Engine::Transform* TrafficController::GetClosiestPoint(
    const Utils::PathPointSpawner& closiestSpawner, const Engine::Vector3& objTransformPos) const {
    Engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& t : closiestSpawner.objects) {
        Engine::Transform* point = t.get();
        if (!point)
            continue;
        const float d = Engine::SqrMagnitude(point->position() - objTransformPos);
        if (d < best) {
            best = d;
            nearest = point;
        }
    }
    return nearest;
}

void TrafficController::ReturnInPull(MovingObject* obj) {
    if (!obj)
        return;
    // Also drops links that have gone empty, and does so before the release, so a failed release
    // still frees the place.
    std::erase_if(spawnedObjects,
                  [obj](const Engine::Ref<MovingObject>& r) { return r.raw() == obj || !r; });
    try {
        ObjectPoolManager::Instance()->Release(obj->gameObject());
    } catch (const Hushwell::HushwellPoolException&) {
        // logged by the pool; the object stays where it is
    }
}

}  // namespace Quorvale::Game
