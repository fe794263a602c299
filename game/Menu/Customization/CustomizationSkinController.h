#pragma once
// The skin page of the customization shop: the arrows step through the skins in a ring and
// put the skin's material on the preview model; an owned skin is worn at once, one not
// owned shows its price and a buy button that works only when the money covers it.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Menu/Customization/CustomizationData.h"

namespace Quorvale::Data {
class MoneyData;
class SaveData;
}  // namespace Quorvale::Data

namespace Quorvale::Menu::Customization {

class CustomizationSkinController : public Engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    // Shows skin `skinNum` (wrapped into the ring) and returns the index shown.
    int ChangeSkin(int skinNum);
    void BuySkin();
    void RedrawItems();
    // Writes the save file (when the customization screen closes).
    void SaveOnExit();
    void ShowNext();
    void ShowPrevious();

    int CurrentIndex() const { return currentIndexSkin; }

    // Raised after a purchase.
    Engine::Event<> Bought;

    // Designer-set.
    Engine::Ref<Engine::UI::Button> rightButtonChangeSkin;
    Engine::Ref<Engine::UI::Button> leftButtonChangeSkin;
    Engine::Ref<Engine::UI::Button> buySkinButton;
    Engine::Ref<Engine::UI::Text> priceText;
    Engine::Ref<Engine::UI::Text> nameText;  // optional: the skin's name
    std::vector<Engine::Ref<Engine::Render::MeshRenderer>> playerSkinnedRenderers;

private:
    std::shared_ptr<CustomizationData> data;
    std::weak_ptr<Data::MoneyData> moneyData;
    Engine::Ref<Data::SaveData> saveData;
    int currentIndexSkin = 0;
};

}  // namespace Quorvale::Menu::Customization
