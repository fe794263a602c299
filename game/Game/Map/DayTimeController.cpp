/*
 * Reads the current level's night flag once in Start and, if set, applies the night look and then
 * runs the registered hooks. Hooks must be added before that Start to take part.
 */
#include "game/Game/Map/DayTimeController.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/Data/GameData.h"

namespace Quorvale::Game {
namespace {
// The function-local static is built on first use, so registration works even during another
// file's static initialisation.
std::vector<std::function<void(Engine::Scene&)>>& NightHooks() {
    static std::vector<std::function<void(Engine::Scene&)>> hooks;
    return hooks;
}
}  // namespace

void DayTimeController::AddNightHook(std::function<void(Engine::Scene&)> hook) {
    NightHooks().push_back(std::move(hook));
}

void DayTimeController::Start() {
    Data::GameData* data = Data::GameData::Instance();
    const Data::Levels::Level* level =
        (data && data->levelData) ? data->levelData->CurrentLevel() : nullptr;
    night = level && level->night;
    if (!night)
        return;
    if (sky)
        sky->environment = nightSky;
    if (light)
        light->intensity = kNightLightIntensity;
    if (water && nightWater)
        water->material = nightWater;
    // The hooks stay registered and run again for each night scene. A hook must not add another,
    // since growing the vector would invalidate this loop.
    for (auto& hook : NightHooks())
        hook(*gameObject()->scene());
}

}  // namespace Quorvale::Game
