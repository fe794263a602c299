/*
 * Turns the current level into a focus for the bot and then judges single targets against it.
 * Current tests the level's dynamic type, and falls back on whether the scene has traffic when no
 * level matches the active scene. Counts reads only the stored focus and name, so an objective has
 * to be fetched again after a level change.
 */
#include "content/Bot/BotObjective.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/LevelCarDestruction.h"
#include "game/Data/Levels/LevelCollectCoins.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Data/Levels/LevelKill.h"
#include "game/Game/Population/Car.h"
#include "game/Game/Population/TrafficController.h"

namespace Content {
namespace {
// Whether the running scene has city traffic; looked up once a frame, not on every call.
bool HasTraffic() {
    // The answer is shared by all callers within a frame. The count starts at -1 so that the first
    // call looks the controller up.
    static long frame = -1;
    static bool has = false;
    if (Engine::Time::frameCount() != frame) {
        frame = Engine::Time::frameCount();
        has = Engine::FindObjectOfType<Quorvale::Game::TrafficController>() != nullptr;
    }
    return has;
}
}  // namespace

BotObjective BotObjective::Current() {
    using namespace Quorvale::Data;
    BotObjective o;
    GameData* data = GameData::Instance();
    Levels::Level* level = data && data->levelData ? data->levelData->CurrentLevel() : nullptr;
    const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (!level || (scene && scene->name() != level->sceneName)) {
        // Free play: a rampage where the city lives; elsewhere (the arena) whatever is near.
        if (HasTraffic())
            o.focus = Focus::Rampage;
    } else if (dynamic_cast<Levels::LevelCollectCoins*>(level)) {
        o.focus = Focus::Coins;
    } else if (dynamic_cast<Levels::LevelCarDestruction*>(level)) {
        o.focus = Focus::Cars;
    } else if (auto* kill = dynamic_cast<Levels::LevelKill*>(level);
               kill && kill->needToKillSpecialName && !kill->specialName.empty()) {
        // A kill level without a special name does not get here and keeps Focus::Anything, so
        // every target counts in it.
        o.focus = Focus::Named;
        o.name = kill->specialName;
    }
    return o;
}

bool BotObjective::Counts(const Engine::GameObject& target) const {
    switch (focus) {
        case Focus::Named:
            return target.name().find(name) != std::string::npos;
        case Focus::Cars:
            return target.GetComponent<Quorvale::Game::Car>() != nullptr;
        // Coins ends up here too: that focus rules out no target.
        default:
            return true;
    }
}

}  // namespace Content
