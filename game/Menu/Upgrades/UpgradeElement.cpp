/*
 * Fills one shop row from an upgrade and handles the click on its buy button. SetupUpgrade sets
 * the texts, button, icon and level pips; a click goes through ApplyUpgrade, which checks, raises
 * the level, pays and saves. The purchase events can rebuild the shop's rows while the click is
 * still being handled, so the order of steps matters in both places.
 */
#include "game/Menu/Upgrades/UpgradeElement.h"

#include <memory>
#include <string>

#include "engine/ui/Tween.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/MenuText.h"
#include "game/Menu/Upgrades/UpgradeController.h"

namespace Quorvale::Menu::Upgrades {

void UpgradeElement::SetupUpgrade(UpgradeInfo* info) {
    element = info;
    if (info == nullptr) {
        return;
    }
    if (Engine::UI::Text* t = nameText.get()) {
        t->SetText(MenuText(info->Name()));
    }
    if (Engine::UI::Text* t = descriptionText.get()) {
        t->SetText(MenuText(info->Description()));
    }
    // At the maximum level there is nothing left to buy: the row says so and the button
    // rests, instead of offering a purchase that cannot happen.
    const bool maxed = info->CurrentUpgradeLevel() >= info->MaxUpgradeLevel();
    if (Engine::UI::Text* t = priceText.get()) {
        t->SetText(maxed ? MenuText(std::string(Localization::LocKey("upgradeMaxLevel")))
                         : std::to_string(info->Price()));
    }
    if (Engine::UI::Button* buy = buyButton.get()) {
        const bool canBuy = !maxed && UpgradeController::CanPlayerBuyUpgrade(*info);
        buy->SetInteractable(canBuy);
        // Clears earlier listeners so that setting up the same row again does not make one click
        // buy twice.
        buy->onClick.RemoveAllListeners();
        buy->onClick.AddListenerWhileAlive(this, [info](UpgradeElement& row) {
            // Copied before the purchase, because ApplyUpgrade can cause the controller to discard
            // this row. The refresh afterwards then relies on the copy, not on the row.
            Engine::Ref<UpgradeController> controller = row.upgradeControllerRef;
            row.ApplyUpgrade(info);
            if (UpgradeController* c = controller.get()) {
                c->FillContainerWithData();
            }
        });
        PulseBuyButton(canBuy);
    }
    if (Engine::UI::Image* icon = avatar.get()) {
        // An upgrade without a sprite leaves the icon as the template had it.
        if (info->Sprite()) {
            auto sprite = std::make_shared<Engine::UI::Sprite>();
            sprite->texture = info->Sprite();
            icon->sprite = sprite;
        }
    }
    for (const auto& pip : indicatorElements) {
        if (Engine::GameObject* go = pip.get()) {
            go->SetActive(false);
            Engine::Object::Destroy(go);
        }
    }
    indicatorElements.clear();
    Engine::Transform* pips = indicatorContainer.get();
    if (pips == nullptr) {
        return;
    }
    for (int i = 0; i < info->MaxUpgradeLevel(); ++i) {
        Engine::GameObject* pip = Engine::Templates::Instantiate(indicatorPrefab, pips);
        if (pip == nullptr) {
            break;
        }
        indicatorElements.emplace_back(pip);
        if (Engine::Transform* lit = pip->transform()->Find("Enabled")) {
            // At level 2 of 5, pips 0 and 1 are lit and pips 2 to 4 are not.
            lit->gameObject()->SetActive(i < info->CurrentUpgradeLevel());
        }
    }
}

void UpgradeElement::ApplyUpgrade(UpgradeInfo* info) {
    // Checked again at the click, since the level or the money may have changed after the button
    // was set up.
    if (info == nullptr || info->CurrentUpgradeLevel() >= info->MaxUpgradeLevel() ||
        !UpgradeController::CanPlayerBuyUpgrade(*info)) {
        return;
    }
    // Read before the level goes up, because the price belongs to the next level and may differ
    // afterwards.
    const int price = info->Price();
    // Raised before Buy, whose events make listeners such as PlayerUpgrades read the new level.
    // Saving comes last, so the file is written after both the level and the money have changed.
    info->SetCurrentUpgradeLevel(info->CurrentUpgradeLevel() + 1);
    UpgradeController::Buy(price);
    UpgradeController::Save();
}

void UpgradeElement::PulseBuyButton(bool on) {
    Engine::UI::Button* buy = buyButton.get();
    if (buy == nullptr) {
        return;
    }
    Engine::Transform* t = buy->transform();
    Engine::UI::Tweens::KillAll(t);
    // A pulse stopped midway leaves the button partly enlarged, so the scale is reset before a new
    // pulse starts or the button rests.
    t->SetLocalScale({1, 1, 1});
    if (on) {
        // Real time: the shop also opens over the paused game.
        Engine::UI::Tweens::Scale(t, {kPulseScale, kPulseScale, 1}, kPulseSeconds)
            ->SetRealTime()
            .SetEase(Engine::UI::Ease::InOutSine)
            .SetLoops(-1, Engine::UI::LoopType::PingPong);
    }
}

}  // namespace Quorvale::Menu::Upgrades
