/*
 * Runs the skin page: the arrows, a money change and a purchase all end in ChangeSkin, which draws
 * one skin on the model, price, name and buy button. Start takes the shared catalogue and shows
 * the worn skin; without a catalogue the arrows, redraws and purchases do nothing. The page keeps
 * two indices: currentIndexSkin is the skin on view, and the catalogue's skinCurrentIndex is the
 * skin worn, which follows the view when the skin is owned.
 */
#include "game/Menu/Customization/CustomizationSkinController.h"

#include <string>

#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/SaveData.h"
#include "game/Menu/Customization/WrapIndex.h"
#include "game/Menu/MenuText.h"

namespace Quorvale::Menu::Customization {

void CustomizationSkinController::Start() {
    Data::GameData* game = Data::GameData::Instance();
    if (game == nullptr || !game->customiztionData) {
        Engine::Log::Error("Customization: no catalogue in GameData; the skin page stays empty");
        return;
    }
    data = game->customiztionData;
    moneyData = game->moneyData;
    saveData = game->saveData;
    if (auto money = moneyData.lock()) {
        // A changed balance can make the skin on view affordable or not, so the page is redrawn to
        // update the buy button.
        money->MoneyChanged.Subscribe(this, &CustomizationSkinController::RedrawItems);
    }
    if (auto* right = rightButtonChangeSkin.get()) {
        right->onClick.AddListenerWhileAlive(this,
                                             [](CustomizationSkinController& c) { c.ShowNext(); });
    }
    if (auto* left = leftButtonChangeSkin.get()) {
        left->onClick.AddListenerWhileAlive(
            this, [](CustomizationSkinController& c) { c.ShowPrevious(); });
    }
    currentIndexSkin = data->skinCurrentIndex;
    currentIndexSkin = ChangeSkin(currentIndexSkin);
}

void CustomizationSkinController::OnDestroy() {
    // The money object is held weakly and may already be gone, in which case there is nothing to
    // unsubscribe from.
    if (auto money = moneyData.lock()) {
        money->MoneyChanged.Unsubscribe(this, &CustomizationSkinController::RedrawItems);
    }
}

void CustomizationSkinController::ShowNext() {
    if (data) {
        currentIndexSkin = ChangeSkin(currentIndexSkin + 1);
    }
}

void CustomizationSkinController::ShowPrevious() {
    if (data) {
        currentIndexSkin = ChangeSkin(currentIndexSkin - 1);
    }
}

void CustomizationSkinController::RedrawItems() {
    if (data) {
        ChangeSkin(currentIndexSkin);
    }
}

void CustomizationSkinController::SaveOnExit() {
    if (Data::SaveData* save = saveData.get()) {
        save->Save();
    }
}

int CustomizationSkinController::ChangeSkin(int skinNum) {
    if (!data || data->skins.empty()) {
        return 0;
    }
    // With 5 skins, 5 (next after the last) becomes 0 and -1 (previous before the first) becomes
    // 4.
    const int n = WrapIndex(skinNum, static_cast<int>(data->skins.size()));
    const Skin& skin = data->skins[static_cast<std::size_t>(n)];
    for (const auto& ref : playerSkinnedRenderers) {
        if (Engine::Render::MeshRenderer* r = ref.get()) {
            r->material = skin.material;
        }
    }
    if (auto* buy = buySkinButton.get()) {
        buy->gameObject()->SetActive(!skin.bought);
    }
    currentIndexSkin = n;
    if (auto* price = priceText.get()) {
        price->SetText(std::to_string(skin.price));
    }
    if (auto* name = nameText.get()) {
        name->SetText(MenuText(skin.nameKey));
    }
    // When the money object is gone, the button stays unclickable.
    auto money = moneyData.lock();
    if (auto* buy = buySkinButton.get()) {
        buy->SetInteractable(money && money->Money() >= skin.price);
    }
    // Browsing past a skin not owned leaves the worn one alone: wearing 0 and viewing 2 gives
    // currentIndexSkin 2 but skinCurrentIndex 0.
    if (skin.bought) {
        data->skinCurrentIndex = n;
    } else if (auto* buy = buySkinButton.get()) {
        // This branch runs again at each redraw of an unowned skin, so old listeners go first;
        // otherwise one click would call BuySkin several times.
        buy->onClick.RemoveAllListeners();
        buy->onClick.AddListenerWhileAlive(this,
                                           [](CustomizationSkinController& c) { c.BuySkin(); });
    }
    return n;
}

void CustomizationSkinController::BuySkin() {
    if (!data || data->skins.empty()) {
        return;
    }
    auto money = moneyData.lock();
    // ChangeSkin stored this index already wrapped, so it lies within the list.
    Skin& skin = data->skins[static_cast<std::size_t>(currentIndexSkin)];
    // The balance is checked again at the click. A price equal to the balance passes: 50 of 50
    // leaves 0.
    if (!money || money->Money() < skin.price) {
        return;
    }
    money->SetMoney(money->Money() - skin.price);
    skin.bought = true;
    if (auto* buy = buySkinButton.get()) {
        buy->gameObject()->SetActive(false);
    }
    // With bought now true, this pass makes the new skin the worn one; saving follows so that the
    // balance, ownership and worn index are all set by then.
    ChangeSkin(currentIndexSkin);
    SaveOnExit();
    Bought.Raise();
}

}  // namespace Quorvale::Menu::Customization
