/*
 * Sets up one level run by calling the popup, pickup, break-effect and HUD builders and joining
 * what they return. AddGameplayPools only fills a pool library; AddLevelRun creates the scene
 * objects and links them through the hub, which ends up holding the HUD, the player, the police
 * and the item spawner. The popup controller is made before the spawner because the spawner takes
 * it as an argument.
 */
#include "content/LevelRun/LevelRun.h"

#include "content/Destruction/Destructibles.h"
#include "content/LevelRun/LevelRunTally.h"
#include "content/LevelRun/Popups.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/HUDController.h"
#include "game/Game/LevelRun/PopupController.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Police/PoliceController.h"

namespace Content::LevelRun {

void AddGameplayPools(Hushwell::PoolLibrary& library) {
    AddPopupPool(library);
    Pickups::AddPickupPools(library);
    Destruction::AddBreakEffectPools(library);
}

LevelRunObjects AddLevelRun(Engine::Scene& scene, Quorvale::Game::Character& pig,
                            Engine::Render::Camera* camera, Engine::LayerMask groundMask,
                            Quorvale::Game::PoliceController* police,
                            const Pickups::SpawnerTuning& tuning) {
    LevelRunObjects out;
    Engine::SceneBuildScope scope(scene);
    Engine::GameObject* hubGo = Engine::GameObject::Create("GameState", &scene);
    auto* hub = hubGo->AddComponent<Quorvale::Game::GameState>();
    out.hub = hub;
    out.popups = AddPopupController(scene, camera);
    Quorvale::Game::CharacterStats* stats = pig.GetComponent<Quorvale::Game::CharacterStats>();
    // Without stats the run is still built: out.hud keeps its null pointers, so the hub's hud is
    // null too.
    if (stats)
        out.hud = AddLevelRunHud(scene, *stats, police);
    else
        Engine::Log::Error("LevelRun: the pig has no stats; the level run has no HUD");
    out.items = Pickups::AddItemSpawner(scene, pig, out.popups, groundMask, tuning);
    // The tally subscribes to the spawner in its Start, so the reference has to be set by then.
    Engine::GameObject::Create("LevelRunTally", &scene)->AddComponent<LevelRunTally>()->items =
        out.items;
    hub->hud = out.hud.hud;
    hub->player = &pig;
    hub->police = police;
    hub->itemController = out.items;
    return out;
}

}  // namespace Content::LevelRun
