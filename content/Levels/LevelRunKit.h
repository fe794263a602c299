#pragma once
// Everything a game scene needs to play a level of the catalogue, as the designers wire it:
// the level hub, the start messages, the win, lose and pause screens, the map with its
// camera and markers, the day or night setting, the start points of the levels played in
// this scene, the loading screen, and the level-run objects (hub, HUD with the combo counter,
// floating texts, item spawner; content/LevelRun/LevelRun.h). A district's scene builder adds
// the gameplay pools (AddGameplayPools) and its scene sound, then calls AddLevelRun once its
// ground, sun, player and camera are in place.
#include <string>
#include <vector>

#include "content/LevelRun/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Lighting.h"

namespace Engine::Render {
class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
}  // namespace Engine::Render
namespace Quorvale::Data::Levels {
class SceneLoader;
}
namespace Quorvale::Game {
class Character;
class GameMessage;
class GameOverState;
class GameState;
class GameStateFinish;
class MapController;
class PauseState;
class PoliceController;
class Tutorial;
}  // namespace Quorvale::Game

namespace Content::Levels {

struct LevelRunSetup {
    std::string sceneName;  // the levels whose sceneName this is get their start points here
    Engine::Render::RenderSettings* sky = nullptr;
    Engine::Render::Light* sun = nullptr;
    Engine::Render::MeshRenderer* water = nullptr;  // optional
    float mapHalfSize = 40;                         // the map camera shows this much around 0
    std::vector<Engine::Transform*> markedTargets;  // extra map markers
    Engine::Render::Camera* camera = nullptr;       // the one floating texts turn to
    Engine::LayerMask groundMask = 0;               // where pickups may stand
    Quorvale::Game::PoliceController* police = nullptr;
    Content::Pickups::SpawnerTuning spawner;
};

struct LevelRun {
    Quorvale::Game::GameState* hub = nullptr;
    Content::LevelRun::LevelRunObjects objects;  // the HUD, combo counter, popups and items
    Quorvale::Game::GameMessage* message = nullptr;
    Quorvale::Game::GameStateFinish* win = nullptr;
    Quorvale::Game::GameOverState* lose = nullptr;
    Quorvale::Game::PauseState* pause = nullptr;
    Quorvale::Game::MapController* map = nullptr;
    Quorvale::Data::Levels::SceneLoader* loader = nullptr;
    Engine::GameObject* screens = nullptr;  // the canvas of the level's screens
};

LevelRun AddLevelRun(Engine::Scene& scene, Quorvale::Game::Character& pig,
                     const LevelRunSetup& setup);

// The loading screen (a full cover with a progress bar) on a canvas above everything, and
// the scene loader that shows it.
Quorvale::Data::Levels::SceneLoader* AddLoadingScreen(Engine::Scene& scene);

// The night look of a district: a deep blue sky and ambient, fog to match.
Engine::Render::Environment NightEnvironment();

}  // namespace Content::Levels
