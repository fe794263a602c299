/*
 * Drives one shop page over the list and worn index that a subclass supplies through Items and
 * WornIndex. Start takes the catalogue, money and save references from GameData and shows the worn
 * item. The arrows, a money change and a purchase then all come back to ChangeDress, which updates
 * the preview, the texts, the buy button and the worn index. Without a catalogue data stays null,
 * so stepping, redrawing and buying test it before touching the list.
 */
#include "game/Menu/Customization/CustomizationDressController.h"

#include <string>

#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/SaveData.h"
#include "game/Menu/Customization/DressParts.h"
#include "game/Menu/Customization/WrapIndex.h"
#include "game/Menu/MenuText.h"

namespace Quorvale::Menu::Customization {

void CustomizationDressController::Start() {
    Data::GameData* game = Data::GameData::Instance();
    if (game == nullptr || !game->customiztionData) {
        Engine::Log::Error("Customization: no catalogue in GameData; the page stays empty");
        return;
    }
    data = game->customiztionData;
    moneyData = game->moneyData;
    saveData = game->saveData;
    if (auto* right = rightButtonChangeDress.get()) {
        right->onClick.AddListenerWhileAlive(this,
                                             [](CustomizationDressController& c) { c.ShowNext(); });
    }
    if (auto* left = leftButtonChangeDress.get()) {
        left->onClick.AddListenerWhileAlive(
            this, [](CustomizationDressController& c) { c.ShowPrevious(); });
    }
    SetInitialDress();
    if (auto money = moneyData.lock()) {
        money->MoneyChanged.Subscribe(this, &CustomizationDressController::RedrawItems);
    }
}

void CustomizationDressController::OnDestroy() {
    // The money object is held weakly; if it is already gone, or Start ended early, there is
    // nothing to unsubscribe from.
    if (auto money = moneyData.lock()) {
        money->MoneyChanged.Unsubscribe(this, &CustomizationDressController::RedrawItems);
    }
}

void CustomizationDressController::ShowNext() {
    if (data) {
        currentIndexDress = ChangeDress(currentIndexDress + 1);
    }
}

void CustomizationDressController::ShowPrevious() {
    if (data) {
        currentIndexDress = ChangeDress(currentIndexDress - 1);
    }
}

void CustomizationDressController::RedrawItems() {
    if (data) {
        ChangeDress(currentIndexDress);
    }
}

void CustomizationDressController::SaveOnClose() {
    if (Data::SaveData* save = saveData.get()) {
        save->Save();
    }
}

// No range check here: the number must already be wrapped, as ChangeDress does before calling.
bool CustomizationDressController::IsBought(int dressNumber) const {
    return (*Items())[static_cast<std::size_t>(dressNumber)].bought;
}

void CustomizationDressController::InstantiateDress(int dressNumber) {
    ShowDress(characterTransform.get(), *Items(), dressNumber);
}

void CustomizationDressController::SetInitialDress() {
    currentIndexDress = ChangeDress(*WornIndex());
}

void CustomizationDressController::BuyDress() {
    if (!data || GetDressArrayLength() == 0 || !CheckIfPlayerHasMoneyForBuying()) {
        return;
    }
    (*Items())[static_cast<std::size_t>(currentIndexDress)].bought = true;
    // The item is already marked owned at this point, so a redraw set off by MoneyChanged wears it
    // instead of offering it again.
    if (auto money = moneyData.lock()) {
        money->SetMoney(money->Money() - GetDressPrice());
    }
    if (auto* buy = buyDressButton.get()) {
        buy->gameObject()->SetActive(false);
    }
    // Runs before the save, because this is what makes the bought item the worn one.
    ChangeDress(currentIndexDress);
    SaveOnClose();
    Bought.Raise();
}

// Exact money is enough: 100 buys an item priced 100. Without a money object nothing can be
// bought.
bool CustomizationDressController::CheckIfPlayerHasMoneyForBuying() const {
    auto money = moneyData.lock();
    return money && money->Money() >= GetDressPrice();
}

int CustomizationDressController::GetDressPrice() const {
    return (*Items())[static_cast<std::size_t>(currentIndexDress)].price;
}

// Stepping onto an item not owned only previews it: with item 0 worn, showing unowned item 2
// leaves the worn index at 0.
void CustomizationDressController::SetDressAsCurrent(int dressNumber, bool dressBought) {
    if (dressBought) {
        *WornIndex() = dressNumber;
    }
}

int CustomizationDressController::GetDressArrayLength() const {
    return static_cast<int>(Items()->size());
}

int CustomizationDressController::ChangeDress(int dressNumber) {
    const int length = GetDressArrayLength();
    if (length == 0) {
        return 0;
    }
    // With 4 items, stepping right from 3 asks for 4 and shows 0; stepping left from 0 asks for -1
    // and shows 3.
    const int n = WrapIndex(dressNumber, length);
    InstantiateDress(n);
    const bool owned = IsBought(n);
    if (auto* buy = buyDressButton.get()) {
        buy->gameObject()->SetActive(!owned);
    }
    // Set before the price and money checks below, since both read currentIndexDress rather than
    // n.
    currentIndexDress = n;
    if (auto* price = dressPriceText.get()) {
        price->SetText(std::to_string(GetDressPrice()));
    }
    if (auto* name = dressNameText.get()) {
        name->SetText(MenuText((*Items())[static_cast<std::size_t>(n)].nameKey));
    }
    if (auto* buy = buyDressButton.get()) {
        buy->SetInteractable(CheckIfPlayerHasMoneyForBuying());
    }
    SetDressAsCurrent(n, owned);
    if (!owned) {
        if (auto* buy = buyDressButton.get()) {
            // This runs on each redraw of an unowned item, so old listeners go first; otherwise
            // they would pile up and one press would call BuyDress several times.
            buy->onClick.RemoveAllListeners();
            buy->onClick.AddListenerWhileAlive(
                this, [](CustomizationDressController& c) { c.BuyDress(); });
        }
    }
    return n;
}

}  // namespace Quorvale::Menu::Customization
