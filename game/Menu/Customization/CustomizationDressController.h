#pragma once
// Base of the three dress pages of the customization shop (armor, weapons, helmets): two
// arrows step through the category in a ring, the preview model shows the item, an owned
// item becomes the worn one at once, and an item not owned shows its price and a buy button
// that works only when the money covers it. Buying takes the money, marks the item owned,
// wears it and writes the save file.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Menu/Customization/CustomizationData.h"

namespace Quorvale::Data {
class MoneyData;
class SaveData;
}  // namespace Quorvale::Data

namespace Quorvale::Menu::Customization {

class CustomizationDressController : public Engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    // Shows the current item again (the buy button follows the money).
    void RedrawItems();
    // Writes the save file (when the customization screen closes).
    void SaveOnClose();
    // The arrows' actions.
    void ShowNext();
    void ShowPrevious();

    int CurrentIndex() const { return currentIndexDress; }

    // Raised after a purchase.
    Engine::Event<> Bought;

    // Designer-set.
    Engine::Ref<Engine::Transform> characterTransform;
    Engine::Ref<Engine::UI::Button> rightButtonChangeDress;
    Engine::Ref<Engine::UI::Button> leftButtonChangeDress;
    Engine::Ref<Engine::UI::Button> buyDressButton;
    Engine::Ref<Engine::UI::Text> dressPriceText;
    Engine::Ref<Engine::UI::Text> dressNameText;  // optional: the item's name

protected:
    // The category this page shows and its worn index in the catalogue.
    virtual std::vector<Dress>* Items() const = 0;
    virtual int* WornIndex() const = 0;

    bool IsBought(int dressNumber) const;
    void InstantiateDress(int dressNumber);
    void SetInitialDress();
    void BuyDress();
    bool CheckIfPlayerHasMoneyForBuying() const;
    int GetDressPrice() const;
    void SetDressAsCurrent(int dressNumber, bool dressBought);
    int GetDressArrayLength() const;
    // Shows item `dressNumber` (wrapped into the ring) and returns the index shown.
    int ChangeDress(int dressNumber);

    std::shared_ptr<CustomizationData> data;
    std::weak_ptr<Data::MoneyData> moneyData;
    Engine::Ref<Data::SaveData> saveData;
    int currentIndexDress = 0;
};

}  // namespace Quorvale::Menu::Customization
