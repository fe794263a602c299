#pragma once
// Templates of the police with every designer value (the officer, the cruiser with its light
// bar and siren, the multicoloured wreck effect), their pools, and the police controller with
// its star table.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

class ObjectPoolManager;
namespace Quorvale::Game {
class PoliceController;
class PopupController;
}  // namespace Quorvale::Game

namespace Content::Police {

struct OfficerTuning {
    float health, damage, attackRange, pursueRange, speed, attackTime;
};
// Officers chase at 4 m/s (the pig runs 5) and shoot from 12 m.
inline constexpr OfficerTuning kOfficerTuning{30, 3, 12, 32, 2.0f, 1.5f};
struct CruiserTuning {
    float health, damage, attackRange, pursueRange, speed;
};
inline constexpr CruiserTuning kCruiserTuning{45, 8, 6, 45, 3.5f};

// Units at once and the names drawn from, per star (1 to 5): a patrol or two at first, a
// siege of twelve at five stars, most of them cruisers.
struct StarSetting {
    int maxObjects;
    std::vector<std::string> units;
};
const StarSetting& StarTable(int star);

// Pool sizes: enough for the five-star limit whatever the draws.
inline constexpr int kOfficerPool = 12;
inline constexpr int kCruiserPool = 8;
inline constexpr int kFxPool = 8;

// Registers every police template (idempotent).
void RegisterTemplates();
// Adds the police pools to a manager that has not started yet.
void AddPools(ObjectPoolManager& pool);

struct ControllerSettings {
    float spawnTime = 1.5f;
    float spawnMinRadius = 30;
    float spawnMaxRadius = 60;
    float spawnDestroyRadius = 110;
    float dontSpawnIfCloserThen = 4;
    Engine::LayerMask carLayerMask = 0;
    Engine::LayerMask raycastMask = Engine::kDefaultRaycastLayers;
};
// The scene's police controller with the star table.
Quorvale::Game::PoliceController* AddPoliceController(Engine::Scene& scene,
                                                      const ControllerSettings& settings,
                                                      Quorvale::Game::PopupController* popup);
// An officer standing in the scene by hand (a level target): no controller placed it.
Engine::GameObject* PlacePostedOfficer(const std::string& name, const Engine::Vector3& at,
                                       float yawDeg = 0);

}  // namespace Content::Police
