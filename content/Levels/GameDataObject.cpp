/*
 * Creates the object that holds the game's data, or returns the one already running, so callers
 * may ask for it as often as they like. The catalogues are all assigned before the save component
 * is added.
 */
#include "content/Levels/GameDataObject.h"

#include "content/Data/UpgradeCatalogue.h"
#include "content/Levels/LevelCatalogue.h"
#include "engine/core/Engine.h"
#include "game/Data/GameData.h"
#include "game/Data/SaveData.h"

namespace Content::Levels {

Quorvale::Data::GameData* EnsureGameData() {
    using namespace Quorvale;
    if (Data::GameData* running = Data::GameData::Instance())
        return running;
    Engine::GameObject* go = Engine::GameObject::Create("GameData");
    Data::GameData* data = nullptr;
    {
        Engine::SceneBuildScope scope(*go->scene());
        data = go->AddComponent<Data::GameData>();
        std::string error;
        data->upgradeData = UpgradeCatalogue::Load(error);
        // A failed load is logged and replaced by an empty catalogue, so code using the holder
        // finds a valid pointer.
        if (!data->upgradeData) {
            Engine::Log::Error("GameData: " + error + "; no upgrades this run");
            data->upgradeData = std::make_shared<Menu::Upgrades::UpgradeData>();
        }
        data->customiztionData = std::make_shared<Menu::Customization::CustomizationData>();
        data->moneyData = std::make_shared<Data::MoneyData>();
        // This is the list owned by LevelCatalogue::Shared(), not a fresh one; changes made
        // through the holder stay in it for the rest of the process.
        data->levelData = LevelCatalogue::Shared().levels;
        // Woken after the holder, so the save finds the catalogues it fills.
        data->saveData = go->AddComponent<Data::SaveData>();
    }
    return data;
}

}  // namespace Content::Levels
