#pragma once
// Keeps the streets around the player populated: every `spawnTime` seconds it places one
// object drawn from the pool at the path point nearest to a random ground point around the
// player (up to `maxObjectCount`), and gives back to the pool the first object it finds
// farther than `spawnDestroyRadius` from the player. Wrecked cars and dead walkers give
// themselves back through ReturnInPull.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Foundation/Utils/PathPointSpawner.h"
#include "game/Game/LevelRun/PopupController.h"

namespace Quorvale::Game {

class MovingObject;

class TrafficController : public Engine::Component {
public:
    void Awake() override;

    // Takes an object back (whether listed or not) and releases it to the pool.
    void ReturnInPull(MovingObject* obj);

    // Designer-set.
    int maxObjectCount = 0;
    float spawnTime = 1;
    float spawnMinRadius = 0;
    float spawnMaxRadius = 0;
    float spawnDestroyRadius = 0;
    Engine::Ref<PopupController> popup;
    float dontSpawnIfCloserThen = 20;
    Engine::LayerMask carLayerMask = 0;
    Engine::LayerMask raycastMask = Engine::kDefaultRaycastLayers;
    std::vector<std::string> movingObjectNames;
    std::vector<Engine::Ref<Utils::PathPointSpawner>> spawners;

    Engine::Event<MovingObject*> Spawned;

    const std::vector<Engine::Ref<MovingObject>>& SpawnedObjects() const { return spawnedObjects; }
    // What the controller did (for summaries and tests): placements, the most alive at once,
    // objects taken back for distance, and spawn attempts that placed nothing, by reason.
    struct Stats {
        int spawned = 0, peak = 0, recalled = 0;
        int noGround = 0, noPoint = 0, blocked = 0, noObject = 0;
    };
    const Stats& stats() const { return skips_; }

private:
    void Spawn(const std::string& movingObjName);
    std::optional<Engine::Vector3> FindPositionForSpawn(const std::string& car) const;
    Engine::Transform* GetStartTransformForMovingObj(
        const std::vector<Engine::Ref<Utils::PathPointSpawner>>& list,
        const Engine::Vector3& objTransformPos) const;
    Engine::Transform* GetClosiestPoint(const Utils::PathPointSpawner& closiestSpawner,
                                        const Engine::Vector3& objTransformPos) const;
    Engine::Routine SpawnOneByOne();
    Engine::Routine ReturnInPullIfFarFromPlayer();

    Engine::Ref<Engine::Transform> player;
    std::vector<Engine::Ref<MovingObject>> spawnedObjects;
    float spawnDestroyRadiusSquare = 0;
    Engine::LayerMask layerMaskCached = 0;
    Stats skips_;
};

}  // namespace Quorvale::Game
