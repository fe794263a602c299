#pragma once
// The scene-wide holder of the shared data assets and of the save component. The first
// instance becomes Instance() and survives scene loads; later copies remove their object.
#include <memory>

#include "engine/core/Object.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Data/MoneyData.h"
#include "game/Foundation/Utils/Singleton.h"
#include "game/Menu/Customization/CustomizationData.h"
#include "game/Menu/Upgrades/UpgradeData.h"

namespace Quorvale::Data {

class SaveData;

class GameData : public Utils::Singleton<GameData> {
public:
    // Designer-set, in declaration order.
    std::shared_ptr<Menu::Upgrades::UpgradeData> upgradeData;
    std::shared_ptr<Menu::Customization::CustomizationData> customiztionData;
    std::shared_ptr<MoneyData> moneyData;
    std::shared_ptr<Levels::LevelData> levelData;
    Engine::Ref<SaveData> saveData;
};

}  // namespace Quorvale::Data
