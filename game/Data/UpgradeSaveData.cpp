/*
 * Carries upgrade levels between the catalogue in GameData and this record, matched by position
 * alone, so reordering the catalogue would give saved levels to other upgrades. Save fills the
 * vector from the catalogue and Load writes it back within limits. LoadDefault resets the
 * catalogue but leaves the vector as it was. Without a catalogue they log an error and change
 * nothing.
 */
#include "game/Data/UpgradeSaveData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/Data/GameData.h"

namespace Quorvale::Data {

Menu::Upgrades::UpgradeData* UpgradeSaveData::Data() const {
    GameData* game = GameData::Instance();
    if (game == nullptr || !game->upgradeData) {
        Engine::Log::Error("UpgradeSaveData: no upgrade catalogue in GameData");
        return nullptr;
    }
    return game->upgradeData.get();
}

// Asks quietly, where Data would log an error, and also requires at least one upgrade.
bool UpgradeSaveData::HasCatalogue() const {
    const GameData* game = GameData::Instance();
    return game != nullptr && game->upgradeData && game->upgradeData->Count() > 0;
}

void UpgradeSaveData::Save() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    currentUpgradeLevel.assign(static_cast<std::size_t>(data->Count()), 0);
    for (int i = 0; i < data->Count(); ++i) {
        currentUpgradeLevel[static_cast<std::size_t>(i)] = (*data)[i].CurrentUpgradeLevel();
    }
}

void UpgradeSaveData::Load() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    for (int i = 0; i < data->Count(); ++i) {
        auto& info = (*data)[i];
        const auto index = static_cast<std::size_t>(i);
        const int saved = index < currentUpgradeLevel.size() ? currentUpgradeLevel[index] : 0;
        // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined
        // with crossed bounds. A saved 7 with a maximum of 5 loads as 5 and logs the warning.
        const int level = std::clamp(saved, 0, std::max(0, info.MaxUpgradeLevel()));
        if (level != saved) {
            Engine::Log::Warning("Save file: level " + std::to_string(saved) + " of upgrade '" +
                                 info.Name() + "' is out of range, using " + std::to_string(level));
        }
        info.SetCurrentUpgradeLevel(level);
    }
}

void UpgradeSaveData::LoadDefault() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    for (auto& info : *data) {
        info.SetCurrentUpgradeLevel(0);
    }
}

}  // namespace Quorvale::Data
