#pragma once
// What every playable scene is wired with, in one place: light, sky and fog; the pool
// manager; the pig with its input and on-screen controls; the follow camera; and the level
// run (GameState, HUD, floating texts, pickups, the sound controller). Scene builders call
// these and add their own layout.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelRun/LevelRun.h"
#include "engine/core/Engine.h"

class ObjectPoolManager;
namespace Engine::Render {
class Light;
class RenderSettings;
}  // namespace Engine::Render
namespace Quorvale::Game {
class Character;
}

namespace Content {

struct SceneLook {
    Engine::Vector3 sunEuler{52, -35, 0};  // elevation, heading
    Engine::Color sunColor = Engine::Color::White();
    float sunIntensity = 0.95f;
    float shadowStrength = 0.7f;
    float fogStart = 45;
    float fogEnd = 140;
    // Sky colours; the fog takes the horizon colour so the far plane never shows an edge.
    std::optional<Engine::Color> skyTop, skyHorizon, skyBottom;
    std::optional<Engine::Color> ambientSky, ambientGround;
};
struct SceneLights {
    Engine::Render::RenderSettings* sky = nullptr;
    Engine::Render::Light* sun = nullptr;
};
SceneLights AddLighting(Engine::Scene& scene, const SceneLook& look);

// The scene's pool manager with the bazooka's pools, the level run's (floating texts,
// pickups, break effects) and the given (name, template, size).
struct PoolSpec {
    std::string name;
    std::string templateName;
    int size;
};
ObjectPoolManager* AddPoolManager(Engine::Scene& scene, const std::vector<PoolSpec>& extra = {});

// The pig at `at` turned by `yaw`, with keyboard/pad input and the on-screen controls; null
// (logged) when the template is missing.
Engine::GameObject* SpawnPlayer(Engine::Scene& scene, const Engine::Vector3& at, float yaw);

// How the scene's camera is placed: following the pig (the game), or a fixed high view of
// the whole scene (screenshots, checking a layout). Set before the scene loads.
enum class CameraMode { Follow, Overview };
CameraMode SceneCameraMode();
void SetSceneCameraMode(CameraMode mode);
std::optional<CameraMode> CameraModeFromName(const std::string& name);

struct CameraPose {
    Engine::Vector3 position{0};
    Engine::Vector3 lookAt{0};
};
// The main camera: behind the pig at `offset` (turning with it), or at `overview` when that
// mode is chosen and the scene gave one. With `wallLayers` the follow camera pulls in toward
// the pig instead of entering colliders on those layers.
Engine::GameObject* AddMainCamera(Engine::Scene& scene, Engine::GameObject& pig,
                                  const Engine::Vector3& offset,
                                  const std::optional<CameraPose>& overview = std::nullopt,
                                  std::uint32_t wallLayers = 0);

// The level run around the player: GameState, the HUD, floating texts, the item spawner
// (pickups stand on `groundMask`) and the tally of the run, plus the scene's sound heard from
// `camera`. The money the coins pay into is the caller's: a GameData holder made before.
LevelRun::LevelRunObjects WireLevelRun(Engine::Scene& scene, Quorvale::Game::Character& player,
                                       Engine::GameObject* camera, Engine::LayerMask groundMask,
                                       const Pickups::SpawnerTuning& tuning = {});

}  // namespace Content
