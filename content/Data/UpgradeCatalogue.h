#pragma once
// Loads the upgrade catalogue from Data/UpgradeCatalogue.json under the content folder.
#include <memory>
#include <string>

#include "game/Menu/Upgrades/UpgradeData.h"

namespace Content {

class UpgradeCatalogue {
public:
    static constexpr const char* kPath = "Data/UpgradeCatalogue.json";

    // The catalogue, or null with a message in `error` when the file is missing or invalid
    // (every field present and in range, each name once).
    static std::shared_ptr<Quorvale::Menu::Upgrades::UpgradeData> Load(std::string& error);
    static std::shared_ptr<Quorvale::Menu::Upgrades::UpgradeData> Parse(const std::string& text,
                                                                        std::string& error);
    // The icon drawn for an upgrade's row (null for a name the game has no icon for).
    static Engine::Render::TexturePtr Icon(const std::string& name);
};

}  // namespace Content
