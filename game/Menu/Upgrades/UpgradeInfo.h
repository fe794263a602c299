#pragma once
// One upgrade of the shop: designer data plus the level the player has bought.
#include <string>

#include "engine/render/Texture.h"

namespace Quorvale::Menu::Upgrades {

class UpgradeInfo {
public:
    const Engine::Render::TexturePtr& Sprite() const { return elementSprite; }
    int MaxUpgradeLevel() const { return maxUpgradeLevel; }
    int CurrentUpgradeLevel() const { return currentUpgradeLevel; }
    void SetCurrentUpgradeLevel(int level) { currentUpgradeLevel = level; }
    const std::string& Name() const { return name; }
    const std::string& Description() const { return description; }

    // Price of the next level: p + L*p + ceil(p * 0.6f * L * L), the product in single
    // precision in exactly that order (so whole products round up by one, because 0.6f lies
    // above 0.6). Results beyond the int range saturate.
    int Price() const;

    Engine::Render::TexturePtr elementSprite;
    int maxUpgradeLevel = 0;
    int currentUpgradeLevel = 0;  // 0: not bought
    int startPrice = 0;
    std::string name;         // identifier and localization key of the title
    std::string description;  // localization key of the description
};

}  // namespace Quorvale::Menu::Upgrades
