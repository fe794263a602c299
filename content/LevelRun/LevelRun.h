#pragma once
// Everything a playable scene needs around the pig for a level run, in one call: the hub
// (GameState), the floating-text controller, the HUD with the combo counter
// and the wanted stars, and the item spawner. The pools these use come from
// AddGameplayPools, added to the scene's pool library before the pool manager starts; the
// sound player comes from AddSceneSound (content/Sounds/SceneSound.h).
#include "content/LevelRun/LevelRunHud.h"
#include "content/Pickups/Pickups.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

namespace Hushwell {
class PoolLibrary;
}
namespace Engine::Render {
class Camera;
}
namespace Quorvale::Game {
class Character;
class GameState;
class ItemController;
class PoliceController;
class PopupController;
}  // namespace Quorvale::Game

namespace Content::LevelRun {

struct LevelRunObjects {
    Quorvale::Game::GameState* hub = nullptr;
    LevelRunHud hud;
    Quorvale::Game::PopupController* popups = nullptr;
    Quorvale::Game::ItemController* items = nullptr;
};

// The pools "Popup", the four pickups and the break effects.
void AddGameplayPools(Hushwell::PoolLibrary& library);

// Builds the level-run objects for `pig` in `scene`. `camera` is the one the floating texts
// turn to; `groundMask` holds the layers pickups may stand on; `police` may be null.
LevelRunObjects AddLevelRun(Engine::Scene& scene, Quorvale::Game::Character& pig,
                            Engine::Render::Camera* camera, Engine::LayerMask groundMask,
                            Quorvale::Game::PoliceController* police = nullptr,
                            const Pickups::SpawnerTuning& tuning = {});

}  // namespace Content::LevelRun
