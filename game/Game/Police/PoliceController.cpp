/*
 * Turns score changes into stars, and stars into police units around the player. A score change
 * raises the level, the level may add a star, and StarCountChanged makes ChangeControllerSettings
 * adopt that star's unit list and limit. Two routines, both paced by spawnTime, work on the shared
 * spawnedObjects list: one adds a unit while the list is below the limit, the other gives back a
 * unit that is too far away. Both routines and the subscriptions are set up again on each enable,
 * while the score subscription first waits for Start.
 */
#include "game/Game/Police/PoliceController.h"

#include <algorithm>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Physics.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Police/PoliceObject.h"

namespace Quorvale::Game {
namespace {
// Turns a pool failure into null, so callers have only one case to test.
ObjectPoolManager* Pool() {
    try {
        return ObjectPoolManager::Instance();
    } catch (const Hushwell::HushwellPoolException&) {
        return nullptr;  // logged by the pool
    }
}

constexpr int kProbes = 50;
// Probes start 500 above the player and run 1500 down, so they reach ground as far as 1000 below
// the player's height.
constexpr float kProbeHeight = 500;
constexpr float kProbeLength = 1500;
// How far a probed spawn point may lie from the navigation mesh: within it an agent placed
// there always joins the mesh.
constexpr float kOnMeshReach = 0.5f;
}  // namespace

void PoliceController::Awake() {
    policeLevel = 0;
    starCount = 0;
    if (Engine::GameObject* p = Engine::GameObject::FindWithTag("Player"))
        player = p->transform();
    // Squared once here, so the recall check can compare squared distances: a radius of 100
    // becomes 10000. A radius or car mask changed after Awake has no effect, as only these copies
    // are read.
    spawnDestroyRadiusSquare = spawnDestroyRadius * spawnDestroyRadius;
    spawnedObjects.clear();
    layerMaskCached = carLayerMask.value;
    // With no stars yet this sets the limit to 0, so nothing spawns until the first star.
    ChangeControllerSettings();
}

void PoliceController::OnEnable() {
    // The runtime stops a component's routines when it is disabled, so they (and the
    // subscriptions) follow the enabled state rather than the creation.
    StartCoroutine(SpawnOneByOne());
    StartCoroutine(ReturnInPullIfFarFromPlayer());
    StarCountChanged.Subscribe(this, &PoliceController::ChangeControllerSettings);
    // False on the first enable, when Start makes the subscription. On later enables it has to be
    // renewed here, because OnDisable dropped it.
    if (started_)
        SubscribeHub();
}

void PoliceController::Start() {
    started_ = true;
    SubscribeHub();
}

void PoliceController::OnDisable() {
    StarCountChanged.Unsubscribe(this, &PoliceController::ChangeControllerSettings);
    UnsubscribeHub();
}

void PoliceController::SubscribeHub() {
    // A second subscription would raise the level twice for one score change.
    if (hub_)
        return;
    GameState* hub = GameState::instance();
    if (!hub) {
        Engine::Log::Warning("PoliceController '" + name() +
                             "': no level-run hub; the police level follows no score");
        return;
    }
    hub->LevelScoresChanged.Subscribe(this, &PoliceController::ChangePoliceLevelState);
    hub_ = hub;
}

void PoliceController::UnsubscribeHub() {
    if (GameState* hub = hub_.get())
        hub->LevelScoresChanged.Unsubscribe(this, &PoliceController::ChangePoliceLevelState);
    // Cleared so that the next SubscribeHub subscribes again instead of returning early.
    hub_ = nullptr;
}

// Counts the changes and ignores the score's value. From level 0 the 30th change gives level 30,
// the first above 29, and so the first star.
void PoliceController::ChangePoliceLevelState(int) {
    SetPoliceLevel(policeLevel + 1);
}

void PoliceController::SetPoliceLevel(int v) {
    policeLevel = v;
    // Star n needs a level above the n-th threshold and star n-1 already shown.
    static constexpr int kThresholds[kMaxStars] = {ONE_STAR_LEVEL, TWO_STAR_LEVEL, THREE_STAR_LEVEL,
                                                   FOUR_STAR_LEVEL, FIVE_STAR_LEVEL};
    // Each call adds one star at most. At level 130 with no stars, this call shows star 1, the
    // call for 131 shows star 2 and the call for 132 shows star 3; star 4 then waits for a level
    // above 300.
    for (int star = 1; star <= kMaxStars; ++star) {
        // The thresholds ascend, so once one is not passed no later one can be.
        if (v <= kThresholds[star - 1])
            return;
        if (starCount == star - 1) {
            SetStarCount(star);
            return;
        }
    }
}

void PoliceController::SetStars(int stars) {
    if (stars < 1 || stars > kMaxStars) {
        // Storing such a count would leave the staircase waiting for a star that never
        // comes (a negative count) or showing one the lists do not have.
        Engine::Log::Warning("PoliceController '" + name() + "': " + std::to_string(stars) +
                             " stars refused; they stay at " + std::to_string(starCount));
        return;
    }
    static constexpr int kLevels[kMaxStars] = {ONE_STAR_LEVEL + 1, TWO_STAR_LEVEL + 1,
                                               THREE_STAR_LEVEL + 1, FOUR_STAR_LEVEL + 1,
                                               FIVE_STAR_LEVEL + 1};
    // Stored before SetPoliceLevel so that the staircase finds nothing to add. For 3 stars the
    // level becomes 121: the first three steps do not match the count, and the fourth stops at
    // 300. The event is therefore raised just once, below.
    starCount = stars;
    if (stars == 1)
        policeLevel = kLevels[0];
    else
        SetPoliceLevel(kLevels[stars - 1]);
    StarCountChanged.Raise();
}

// Limits only new spawns: units already out stay until they are given back, even if they came from
// an earlier star's list. The names are copied, so an edit to a designer list is picked up only at
// the next call.
void PoliceController::ChangeControllerSettings() {
    switch (starCount) {
        case 0:
            maxObjectCount = 0;
            movingObjectNames = oneStarEnemies;
            break;
        case 1:
            maxObjectCount = oneStarMaxObjectCount;
            movingObjectNames = oneStarEnemies;
            break;
        case 2:
            maxObjectCount = twoStarMaxObjectCount;
            movingObjectNames = twoStarEnemies;
            break;
        case 3:
            maxObjectCount = threeStarMaxObjectCount;
            movingObjectNames = threeStarEnemies;
            break;
        case 4:
            maxObjectCount = fourStarMaxObjectCount;
            movingObjectNames = fourStarEnemies;
            break;
        case 5:
            maxObjectCount = fiveStarMaxObjectCount;
            movingObjectNames = fiveStarEnemies;
            break;
        default:
            break;
    }
}

Engine::Routine PoliceController::SpawnOneByOne() {
    for (;;) {
        // Waiting comes first in the loop, so every `continue` below still costs an interval;
        // without that the routine would spin and never yield.
        co_await Engine::WaitSeconds(spawnTime);
        if (static_cast<int>(spawnedObjects.size()) >= maxObjectCount)
            continue;
        if (movingObjectNames.empty()) {
            // A star with a limit but no units: nothing to draw, nothing spawns.
            ++stats_.emptyList;
            continue;
        }
        // The pick is used directly as an index, so it has to stay below the size: with three
        // names only 0, 1 and 2 are valid.
        const auto pick = static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(movingObjectNames.size())));
        Spawn(movingObjectNames[pick]);
    }
}

Engine::Routine PoliceController::ReturnInPullIfFarFromPlayer() {
    for (;;) {
        co_await Engine::WaitSeconds(spawnTime);
        const Engine::Transform* p = player.get();
        if (!p)
            continue;
        const Engine::Vector3 at = p->position();
        // The unit is only noted inside the loop and given back after it, because ReturnInPull
        // erases from the list being walked. At most one unit is recalled per interval.
        PoliceObject* far = nullptr;
        for (const auto& ref : spawnedObjects) {
            PoliceObject* o = ref.get();
            if (o &&
                Engine::SqrMagnitude(o->transform()->position() - at) > spawnDestroyRadiusSquare) {
                far = o;
                break;
            }
        }
        if (far) {
            ++stats_.recalled;
            ReturnInPull(far);
        }
    }
}

// Makes one attempt and gives up on any failure, counting the reason in stats_; the next interval
// tries again with a new pick and a new place.
void PoliceController::Spawn(const std::string& movingObjName) {
    if (!player) {
        // The player may not have existed in Awake. It must be found before the search for a
        // place, which reads its position without a check.
        if (Engine::GameObject* p = Engine::GameObject::FindWithTag("Player"))
            player = p->transform();
        if (!player) {
            ++stats_.noGround;
            return;
        }
    }
    const std::optional<Engine::Vector3> p = FindPositionForSpawn(movingObjName);
    if (!p) {
        ++stats_.noGround;
        return;
    }
    // Anything on the car layers within dontSpawnIfCloserThen of the point cancels the attempt; no
    // second point is tried.
    if (Engine::Physics::CheckSphere(*p, dontSpawnIfCloserThen, layerMaskCached,
                                     Engine::QueryTriggerInteraction::UseGlobal)) {
        ++stats_.blocked;
        return;
    }
    ObjectPoolManager* pool = Pool();
    Engine::GameObject* go = nullptr;
    if (pool) {
        try {
            go = pool->Acquire(movingObjName, *p, Engine::Quaternion(1, 0, 0, 0));
        } catch (const Hushwell::HushwellPoolException&) {
            go = nullptr;  // logged by the pool; the next interval tries again
        }
    }
    PoliceObject* obj = go ? go->GetComponent<PoliceObject>() : nullptr;
    if (!obj) {
        ++stats_.noObject;
        if (go) {
            Engine::Log::Warning("PoliceController '" + name() + "': pool entry '" + movingObjName +
                                 "' holds no police unit; given back");
            // The object is already taken from the pool, so it has to be released here, as no list
            // would hold it.
            pool->Release(go);
        }
        return;
    }
    // Listed before the event, so a Spawned handler already finds the unit in SpawnedObjects().
    // Its controller field is written only after the handlers have run.
    spawnedObjects.emplace_back(obj);
    ++stats_.spawned;
    stats_.peak = std::max(stats_.peak, static_cast<int>(spawnedObjects.size()));
    if (Spawned.HasSubscribers())
        Spawned.Raise(obj);
    obj->transform()->SetPosition(*p);
    if (auto* agent = obj->GetComponent<Engine::NavMeshAgent>())
        agent->Warp(*p);
    obj->controller = this;
}

// Tries random points in a ring around the player and returns the first usable ground hit, or
// nothing after kProbes failures. Rejected points use up probes too, and a minimum radius above
// the maximum rejects them all.
std::optional<Engine::Vector3> PoliceController::FindPositionForSpawn(
    const std::string& /*car*/) const {
    const Engine::Vector3 center = player->position();
    for (int i = 0; i < kProbes; ++i) {
        const Engine::Vector2 disc = Engine::Random::insideUnitCircle() * spawnMaxRadius;
        const Engine::Vector3 c = center + Engine::Vector3(disc.x, kProbeHeight, disc.y);
        // Measured on the flat offset, since c also contains the probe height. With a minimum of
        // 30, an offset of (18, 24) has length 30 and passes.
        if (glm::length(disc) < spawnMinRadius)
            continue;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(c, Engine::Vec3::down, &hit, kProbeLength, raycastMask,
                                      Engine::QueryTriggerInteraction::Ignore))
            continue;
        // The ray passes through roofs to the ground inside a building, where the mesh has
        // no floor: a unit placed there could never join the mesh. Where the scene has a
        // mesh, only points on it count.
        const Engine::NavigationWorld* nav = Engine::NavigationWorld::Of(*gameObject()->scene());
        if (!nav || !nav->isBuilt())
            return hit.point;
        Engine::NavMeshHit onMesh;
        // The mesh only confirms the point: the ground hit is returned, not the mesh position,
        // which may lie up to kOnMeshReach away.
        if (nav->SamplePosition(hit.point, onMesh, kOnMeshReach))
            return hit.point;
    }
    return std::nullopt;
}

void PoliceController::ReturnInPull(PoliceObject* obj) {
    if (!obj)
        return;
    // Entries whose unit no longer exists go in the same pass, so they stop counting against
    // maxObjectCount. This happens before the release, so the place in the list is free even if
    // the pool fails.
    std::erase_if(spawnedObjects,
                  [obj](const Engine::Ref<PoliceObject>& r) { return r.raw() == obj || !r; });
    ++stats_.returned;
    ObjectPoolManager* pool = Pool();
    if (!pool)
        return;
    try {
        pool->Release(obj->gameObject());
    } catch (const Hushwell::HushwellPoolException&) {
        // logged by the pool: the object stays where it is
    }
}

}  // namespace Quorvale::Game
