/*
 * Keeps a bounded set of pooled pickups around the player with two coroutines of equal period, one
 * adding and one recalling. Both work on spawnedObjects: Place adds an entry, while collection
 * through ReturnInPull or a recall for distance removes it before the object is released. The
 * list's size is what limits spawning, so any new way of releasing a pickup must also drop its
 * entry. Pool failures are caught and the routines carry on.
 */
#include "game/Game/Pickups/ItemController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Pickups/InterractibleItem.h"
#include "game/Game/Player/Character.h"

namespace Quorvale::Game {

void ItemController::Problem(const std::string& message) {
    // Each distinct problem is logged once; the spawner goes on with its next pass.
    if (reported_.insert(message).second)
        Engine::Log::Warning("ItemController: " + message);
}

void ItemController::Start() {
    spawnedObjects.clear();
    Character* character = player.get();
    playerTr = character ? character->transform() : nullptr;
    if (!playerTr)
        Problem("no player; nothing is spawned");
    heightOfSpawnRaycast = (playerTr ? playerTr->position().y : 0.0f) + kRaycastHeight;
    // Squared once here so that the distance test needs no square root; a later change to
    // spawnDestroyRadius has no effect until Start runs again.
    spawnDestroyRadiusSquare = spawnDestroyRadius * spawnDestroyRadius;
    StartCoroutine(SpawnOneByOne());
    StartCoroutine(ReturnInPullIfFarFromPlayer());
}

Engine::Routine ItemController::SpawnOneByOne() {
    // The period is copied when the coroutine starts, whereas bots and maxCount are read anew on
    // each pass.
    const float period = spawnTime;
    while (true) {
        co_await Engine::WaitSeconds(period);
        if (bots.empty()) {
            Problem("no pickup kinds to spawn");
            // Returns to the wait at the top, so an empty list does not spin, and kinds added
            // later are used.
            continue;
        }
        const std::string& key =
            bots[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(bots.size())))];
        if (static_cast<int>(spawnedObjects.size()) < maxCount)
            Spawn(key);
    }
}

void ItemController::Spawn(const std::string& key) {
    const std::optional<Engine::Vector3> at = FindPositionForSpawn();
    if (!at)
        return;
    Place(key, *at);
}

Engine::GameObject* ItemController::Place(const std::string& key, const Engine::Vector3& position) {
    Engine::GameObject* obj = nullptr;
    ObjectPoolManager* pool = nullptr;
    try {
        pool = ObjectPoolManager::Instance();
        obj = pool->Acquire(key, position, Engine::Quaternion(1, 0, 0, 0));
    } catch (const Hushwell::HushwellPoolException&) {
        Problem("the pool cannot give \"" + key + "\"");
        return nullptr;
    }
    if (!obj) {
        // Enforced pooling gives null both for an unknown name and for an exhausted pool.
        const bool known = pool->PoolLibrary() && pool->PoolLibrary()->Find(key);
        Problem(known ? "the pool \"" + key + "\" is exhausted" : "no pool \"" + key + "\"");
        return nullptr;
    }
    InterractibleItem* item = obj->GetComponent<InterractibleItem>();
    if (!item) {
        Problem("\"" + key + "\" is not a pickup");
        // The object was already taken from the pool, so it is given back; if that fails, it is at
        // least hidden.
        try {
            ObjectPoolManager::Instance()->Release(obj);
        } catch (const Hushwell::HushwellPoolException&) {
            obj->SetActive(false);
        }
        return nullptr;
    }
    item->itemController = this;
    // An object still listed when the pool hands it out again is not added twice. It then counts
    // once towards maxCount, and ReturnInPull, which erases a single entry, removes it completely.
    const bool listed =
        std::any_of(spawnedObjects.begin(), spawnedObjects.end(),
                    [obj](const Engine::Ref<Engine::GameObject>& r) { return r.raw() == obj; });
    if (!listed)
        spawnedObjects.emplace_back(obj);
    // Raised last, so listeners find the pickup already owned and listed.
    ObjectSpawned.Raise(obj);
    return obj;
}

std::optional<Engine::Vector3> ItemController::FindPositionForSpawn() const {
    Engine::Transform* center = playerTr.get();
    if (!center)
        return std::nullopt;
    const Engine::Vector3 playerPos = center->position();
    const float minSquare = spawnMinRadius * spawnMinRadius;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Engine::Vector2 disc = Engine::Random::insideUnitCircle() * spawnMaxRadius;
        const Engine::Vector3 origin =
            Engine::Vector3(disc.x, heightOfSpawnRaycast, disc.y) + playerPos;
        const float dx = origin.x - playerPos.x, dz = origin.z - playerPos.z;
        // Points too near the player use up an attempt too. With a minimum radius of 10, an offset
        // of (3, 4) gives 25 < 100 and is redrawn, while (6, 8) gives exactly 100 and is kept.
        if (dx * dx + dz * dz < minSquare)
            continue;
        Engine::RaycastHit hit;
        // Triggers (pickups, zones) are never ground.
        if (Engine::Physics::Raycast(origin, -Engine::Vec3::up, &hit, kRaycastLength, mask,
                                     Engine::QueryTriggerInteraction::Ignore))
            return hit.point;
    }
    return std::nullopt;
}

void ItemController::ReturnInPull(Engine::GameObject* obj) {
    if (!obj)
        return;
    auto it =
        std::find_if(spawnedObjects.begin(), spawnedObjects.end(),
                     [obj](const Engine::Ref<Engine::GameObject>& r) { return r.raw() == obj; });
    // An object that is not listed is no error; it is still released below.
    if (it != spawnedObjects.end())
        spawnedObjects.erase(it);
    try {
        ObjectPoolManager::Instance()->Release(obj);
    } catch (const Hushwell::HushwellPoolException&) {
        obj->SetActive(false);  // logged by the pool
    }
}

Engine::Routine ItemController::ReturnInPullIfFarFromPlayer() {
    const float period = spawnTime;
    while (true) {
        co_await Engine::WaitSeconds(period);
        RecallFarthestBehind();
    }
}

// Recalls at most one pickup per pass: the first in list order beyond the radius, which need not
// be the farthest. The clean-up comes first because the loop dereferences every entry without a
// null test.
void ItemController::RecallFarthestBehind() {
    // Pickups destroyed behind the spawner's back (a scene tear-down) are forgotten.
    std::erase_if(spawnedObjects, [](const Engine::Ref<Engine::GameObject>& r) { return !r; });
    Engine::Transform* center = playerTr.get();
    if (!center)
        return;
    const Engine::Vector3 playerPos = center->position();
    for (auto it = spawnedObjects.begin(); it != spawnedObjects.end(); ++it) {
        Engine::GameObject* obj = it->get();
        // The distance includes height. At radius 50, an offset of (30, 0, 40) gives 2500 and
        // stays; (30, 0, 41) gives 2581 and is recalled.
        if (Engine::SqrMagnitude(obj->transform()->position() - playerPos) <=
            spawnDestroyRadiusSquare)
            continue;
        // Erasing invalidates the iterator, so obj was read beforehand and the function returns
        // without continuing the loop.
        spawnedObjects.erase(it);
        try {
            ObjectPoolManager::Instance()->Release(obj);
        } catch (const Hushwell::HushwellPoolException&) {
            obj->SetActive(false);
        }
        return;
    }
}

}  // namespace Quorvale::Game
