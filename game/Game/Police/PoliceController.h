#pragma once
// Wanted stars and the police they bring. Every change of the level run's score raises the
// police level by one; past fixed thresholds the stars climb one at a time up to five, and
// each star count has its own list of units and its own limit. Units are drawn from the pool
// near the player one per interval and recalled once left far behind. Stars never fall.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Game/LevelRun/PopupController.h"

namespace Quorvale::Game {

class GameState;
class PoliceObject;

class PoliceController : public Engine::Component {
public:
    static constexpr int ONE_STAR_LEVEL = 29;
    static constexpr int TWO_STAR_LEVEL = 60;
    static constexpr int THREE_STAR_LEVEL = 120;
    static constexpr int FOUR_STAR_LEVEL = 300;
    static constexpr int FIVE_STAR_LEVEL = 600;
    static constexpr int kMaxStars = 5;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    int PoliceLevel() const { return policeLevel; }
    // Applies the star staircase: at most one star more per assignment.
    void SetPoliceLevel(int value);
    void IncrementPoliceLevel() { SetPoliceLevel(policeLevel + 30); }
    // Puts the level just above the threshold of `stars` (1 to 5). Anything else is refused
    // with a log line and changes nothing, so escalation carries on from where it was.
    virtual void SetStars(int stars);
    // Adopts the current star's list and limit.
    void ChangeControllerSettings();
    // Takes a unit back (listed or not) and releases its scene object to the pool.
    void ReturnInPull(PoliceObject* obj);

    // The wanted stars now shown to the player.
    int StarCount() const { return starCount; }
    // Raised after every change of StarCount.
    Engine::Event<> StarCountChanged;
    Engine::Event<PoliceObject*> Spawned;

    int maxObjectCount = 0;
    // Designer-set.
    float spawnTime = 1;
    float spawnMinRadius = 0;
    float spawnMaxRadius = 0;
    float spawnDestroyRadius = 0;
    Engine::Ref<PopupController> popup;
    float dontSpawnIfCloserThen = 20;
    Engine::LayerMask carLayerMask = 0;
    Engine::LayerMask raycastMask = Engine::kDefaultRaycastLayers;
    std::vector<std::string> oneStarEnemies;
    int oneStarMaxObjectCount = 0;
    std::vector<std::string> twoStarEnemies;
    int twoStarMaxObjectCount = 0;
    std::vector<std::string> threeStarEnemies;
    int threeStarMaxObjectCount = 0;
    std::vector<std::string> fourStarEnemies;
    int fourStarMaxObjectCount = 0;
    std::vector<std::string> fiveStarEnemies;
    int fiveStarMaxObjectCount = 0;

    const std::vector<Engine::Ref<PoliceObject>>& SpawnedObjects() const { return spawnedObjects; }
    const std::vector<std::string>& MovingObjectNames() const { return movingObjectNames; }

    // What the controller did, for summaries and tests.
    struct Stats {
        int spawned = 0, peak = 0, recalled = 0, returned = 0;
        int noGround = 0, blocked = 0, noObject = 0, emptyList = 0;
    };
    const Stats& stats() const { return stats_; }

protected:
    // Stores the count and raises StarCountChanged when it differs from the current one.
    void SetStarCount(int value) {
        if (value == starCount)
            return;
        starCount = value;
        StarCountChanged.Raise();
    }

private:
    void ChangePoliceLevelState(int);
    void Spawn(const std::string& movingObjName);
    std::optional<Engine::Vector3> FindPositionForSpawn(const std::string& car) const;
    Engine::Routine SpawnOneByOne();
    Engine::Routine ReturnInPullIfFarFromPlayer();
    void SubscribeHub();
    void UnsubscribeHub();

    std::vector<std::string> movingObjectNames;
    Engine::Ref<Engine::Transform> player;
    std::vector<Engine::Ref<PoliceObject>> spawnedObjects;
    float spawnDestroyRadiusSquare = 0;
    Engine::LayerMask layerMaskCached = 0;
    int policeLevel = 0;
    int starCount = 0;
    bool started_ = false;
    Engine::Ref<GameState> hub_;
    Stats stats_;
};

}  // namespace Quorvale::Game
