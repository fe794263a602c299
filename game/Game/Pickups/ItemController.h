#pragma once
// The pickup spawner of a game scene. Every spawnTime it draws a pickup kind and places it
// on the ground in a ring around the player (rays cast straight down), and it recalls the
// first pickup found too far from the player. Pickups reach the player and the floating
// texts through it, and give themselves back through it when collected.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

namespace Quorvale::Game {

class Character;
class InterractibleItem;
class PopupController;

class ItemController : public Engine::Component {
public:
    static constexpr int kAttempts = 50;
    static constexpr float kRaycastHeight = 1000.0f;
    static constexpr float kRaycastLength = 1500.0f;

    // Designer-set.
    std::vector<std::string> bots;  // pool keys of the pickup kinds
    int maxCount = 10;
    float spawnTime = 3.0f;
    float spawnMinRadius = 10.0f;
    float spawnMaxRadius = 30.0f;
    float spawnDestroyRadius = 50.0f;
    Engine::LayerMask mask = Engine::kDefaultRaycastLayers;  // the ground
    Engine::Ref<Character> player;
    Engine::Ref<PopupController> popup;

    Engine::Event<Engine::GameObject*> ObjectSpawned;
    // Raised by a pickup of this spawner after it paid out, before it goes back to the pool.
    Engine::Event<InterractibleItem*> ItemCollected;

    // Set on the first frame.
    Engine::Ref<Engine::Transform> playerTr;
    std::vector<Engine::Ref<Engine::GameObject>> spawnedObjects;
    float heightOfSpawnRaycast = 0;
    float spawnDestroyRadiusSquare = 0;

    void Start() override;

    // Places one pickup of pool `key`, if a spot is found.
    void Spawn(const std::string& key);
    // Takes a pickup of pool `key` from the pool at `position` and makes it this spawner's;
    // null (logged once per reason) when the pool cannot give one.
    Engine::GameObject* Place(const std::string& key, const Engine::Vector3& position);
    // A ground point in the spawn ring, or none after 50 failed attempts.
    std::optional<Engine::Vector3> FindPositionForSpawn() const;
    // Drops the pickup from spawnedObjects and releases it to the pool in any case.
    void ReturnInPull(Engine::GameObject* obj);

    int SpawnedCount() const { return static_cast<int>(spawnedObjects.size()); }

private:
    Engine::Routine SpawnOneByOne();
    Engine::Routine ReturnInPullIfFarFromPlayer();
    void RecallFarthestBehind();
    void Problem(const std::string& message);

    std::set<std::string> reported_;
};

}  // namespace Quorvale::Game
