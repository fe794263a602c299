#pragma once
// Save record of the level catalogue: opened and completed flags per level.
#include <cstdint>
#include <vector>

#include "game/Data/ISavable.h"
#include "game/Data/Levels/LevelData.h"

namespace Quorvale::Data::Levels {

class LevelSaveData : public ISavable {
public:
    static constexpr const char* kClassName = "Quorvale.Data.Levels.LevelSaveData";

    // collectedWeaponFragments is written as zeros, one per level, and never read.
    void Save() override;
    // Levels without an entry (the catalogue grew since the save) load as on a first start.
    void Load() override;
    // Nothing opened or completed except level 0 opened; a development build opens and
    // completes every level.
    void LoadDefault() override;
    bool HasCatalogue() const override;

    LevelData* Data() const;

    std::vector<std::uint8_t> openedLevels;
    std::vector<std::uint8_t> completedLevels;
    std::vector<std::int32_t> collectedWeaponFragments;
};

}  // namespace Quorvale::Data::Levels
