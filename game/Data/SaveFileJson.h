#pragma once
// The four save records as JSON, for exporting and importing progress:
//   [{"type": "Quorvale.Data.UpgradeSaveData", "currentUpgradeLevel": [0, 2]},
//    {"type": "Quorvale.Data.CustomizationSaveData", "boughtSkins": [true], ...},
//    {"type": "Quorvale.Data.Levels.LevelSaveData", "openedLevels": [true], ...},
//    {"type": "Quorvale.Data.MoneySaveData", "gold": 120}]
#include <string>

#include <nlohmann/json.hpp>

#include "game/Data/SaveFileFormat.h"

namespace Quorvale::Data {

class SaveFileJson {
public:
    static nlohmann::json ToJson(const SaveFileFormat::Records& records);
    // Strict: exactly the four records in file order, every field present with its type
    // (arrays of true/false, 32-bit integers), no other keys. On error returns no records
    // and sets `error`.
    static SaveFileFormat::Records FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace Quorvale::Data
