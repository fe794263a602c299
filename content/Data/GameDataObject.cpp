/*
 * Returns the live GameData if there is one, so repeated calls do not build a second holder.
 * Otherwise it creates the object, fills in the data assets and adds the save component last.
 */
#include "content/Data/GameDataObject.h"

#include "content/Data/UpgradeCatalogue.h"
#include "engine/core/Engine.h"
#include "game/Data/GameData.h"
#include "game/Data/SaveData.h"

namespace Content {

Quorvale::Data::GameData* EnsureGameData() {
    using Quorvale::Data::GameData;
    if (GameData* live = GameData::Instance())
        return live;
    Engine::GameObject* go = Engine::GameObject::Create("GameData");
    auto* data = go->AddComponent<GameData>();
    std::string error;
    // A failed load leaves a null pointer and a message. An empty UpgradeData takes its place, so
    // code that reads upgradeData finds an object with no upgrades loaded rather than null.
    data->upgradeData = UpgradeCatalogue::Load(error);
    if (!data->upgradeData) {
        Engine::Log::Error("GameData: " + error + "; upgrades stay at their first levels");
        data->upgradeData = std::make_shared<Quorvale::Menu::Upgrades::UpgradeData>();
    }
    data->customiztionData = std::make_shared<Quorvale::Menu::Customization::CustomizationData>();
    data->moneyData = std::make_shared<Quorvale::Data::MoneyData>();
    data->levelData = std::make_shared<Quorvale::Data::Levels::LevelData>();
    // Added after the assets are in place: it loads the save into them as it wakes.
    data->saveData = go->AddComponent<Quorvale::Data::SaveData>();
    return data;
}

}  // namespace Content
