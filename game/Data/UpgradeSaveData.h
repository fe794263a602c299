#pragma once
// Save record of the upgrade levels, one entry per upgrade of the catalogue.
#include <cstdint>
#include <vector>

#include "game/Data/ISavable.h"
#include "game/Menu/Upgrades/UpgradeData.h"

namespace Quorvale::Data {

class UpgradeSaveData : public ISavable {
public:
    static constexpr const char* kClassName = "Quorvale.Data.UpgradeSaveData";

    void Save() override;
    // Missing entries (a catalogue that grew since the save) load as level 0; levels outside
    // 0..maxUpgradeLevel are clamped into it.
    void Load() override;
    void LoadDefault() override;
    bool HasCatalogue() const override;

    // The catalogue, through GameData; null when there is none.
    Menu::Upgrades::UpgradeData* Data() const;

    std::vector<std::int32_t> currentUpgradeLevel;
};

}  // namespace Quorvale::Data
