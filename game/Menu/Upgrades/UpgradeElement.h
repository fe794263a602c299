#pragma once
// One row of the upgrade shop: icon, localized title and description, the price of the next
// level, one pip per level (lit up to the level bought) and the buy button.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Menu/Upgrades/UpgradeInfo.h"

namespace Quorvale::Menu::Upgrades {

class UpgradeController;

class UpgradeElement : public Engine::Component {
public:
    // Fills the row from the upgrade and wires the buy button.
    void SetupUpgrade(UpgradeInfo* info);
    // Buys one level when the money covers it and the maximum is not reached: takes the
    // money, raises Upgraded and writes the save file.
    void ApplyUpgrade(UpgradeInfo* info);

    UpgradeInfo* Element() const { return element; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Indicators() const {
        return indicatorElements;
    }

    // Designer-set.
    Engine::Ref<Engine::UI::Image> avatar;
    Engine::Ref<Engine::UI::Text> priceText;
    Engine::Ref<Engine::UI::Button> buyButton;
    Engine::Ref<Engine::UI::Text> nameText;
    Engine::Ref<Engine::UI::Text> descriptionText;
    Engine::Ref<Engine::Transform> indicatorContainer;
    Engine::ObjectTemplate indicatorPrefab;  // one pip with a child "Enabled"

    Engine::Ref<UpgradeController> upgradeControllerRef;

    static constexpr float kPulseScale = 1.08f;
    static constexpr float kPulseSeconds = 0.45f;

private:
    void PulseBuyButton(bool on);

    UpgradeInfo* element = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> indicatorElements;
};

}  // namespace Quorvale::Menu::Upgrades
