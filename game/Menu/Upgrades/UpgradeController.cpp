/*
 * Runs the upgrade shop: it builds the rows, shows the money and carries out the payment part of a
 * purchase. A row raises its upgrade's level and calls Buy, which lowers the money and raises
 * Upgraded; both events lead back to FillContainerWithData, which rebuilds the rows. The money and
 * save references used by the static methods are shared by all controllers and set in Start, so
 * Start has to run before a purchase can succeed.
 */
#include "game/Menu/Upgrades/UpgradeController.h"

#include <string>

#include "engine/ui/Tween.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/SaveData.h"
#include "game/Menu/Upgrades/PlayerUpgrades.h"
#include "game/Menu/Upgrades/UpgradeElement.h"

namespace Quorvale::Menu::Upgrades {

const Engine::Color UpgradeController::kFlashColor{0, 1, 0, 1};

void UpgradeController::Start() {
    // The buttons are connected before the GameData check, so the panel still opens and closes
    // when there is no data.
    if (Engine::UI::Button* open = openButton.get()) {
        open->onClick.AddListenerWhileAlive(this, [](UpgradeController& c) { c.OpenPanel(); });
    }
    if (Engine::UI::Button* close = closeButton.get()) {
        close->onClick.AddListenerWhileAlive(this, [](UpgradeController& c) { c.ClosePanel(); });
    }
    Data::GameData* game = Data::GameData::Instance();
    if (game == nullptr) {
        Engine::Log::Error("UpgradeController: no GameData; the shop stays empty");
        return;
    }
    data = game->upgradeData;
    moneyData = game->moneyData;
    saveData = game->saveData;
    upgradesElementList.clear();
    if (auto money = game->moneyData) {
        // Remembers the very object subscribed to, so that OnDestroy unsubscribes from it even if
        // another controller has since replaced the shared moneyData.
        subscribedMoney_ = money;
        money->MoneyChanged.Subscribe(this, &UpgradeController::FillContainerWithData);
    }
    Upgraded.Subscribe(this, &UpgradeController::FillContainerWithData);
    if (Engine::UI::Text* text = moneyText.get()) {
        // The resting colour must be read before ChangeMoneyText runs below, since that can start
        // a flash which alters the text's colour.
        moneyTextColor = text->color;
    }
    if (auto money = subscribedMoney_.lock()) {
        money->MoneyChanged.Subscribe(this, &UpgradeController::ChangeMoneyText);
    }
    ChangeMoneyText();
}

void UpgradeController::OnDestroy() {
    if (auto money = subscribedMoney_.lock()) {
        money->MoneyChanged.Unsubscribe(this, &UpgradeController::FillContainerWithData);
        money->MoneyChanged.Unsubscribe(this, &UpgradeController::ChangeMoneyText);
    }
    Upgraded.Unsubscribe(this, &UpgradeController::FillContainerWithData);
}

void UpgradeController::OpenPanel() {
    if (Engine::GameObject* panel = upgradeGameobject.get()) {
        // The panel has to be active before the rows are filled, because FillContainerWithData
        // returns early while the container is inactive in the hierarchy.
        panel->SetActive(true);
    }
    FillContainerWithData();
    if (Game::GameTimeController* clock = time.get()) {
        clock->Pause();
    }
}

void UpgradeController::ClosePanel() {
    if (Engine::GameObject* panel = upgradeGameobject.get()) {
        panel->SetActive(false);
    }
    if (Game::GameTimeController* clock = time.get()) {
        clock->Resume();
    }
}

void UpgradeController::ChangeMoneyText() {
    Engine::UI::Text* text = moneyText.get();
    auto money = subscribedMoney_.lock();
    if (text == nullptr || !money) {
        return;
    }
    text->SetText(std::to_string(money->Money()));
    // A hidden text still gets the new amount; only the flash is skipped.
    if (!text->gameObject()->activeInHierarchy()) {
        return;
    }
    // A new change restarts the flash from wherever the last one had got to.
    Engine::UI::Tweens::KillAll(text);
    Engine::Ref<Engine::UI::Text> ref(text);
    // The callback holds a copy of the resting colour and a reference it checks again, so it needs
    // nothing from the controller. Using the saved colour rather than the present one keeps an
    // interrupted flash from leaving a green tint behind.
    const Engine::Color back = moneyTextColor;
    Engine::UI::Tweens::ColorTo(text, kFlashColor, kFlashSeconds)
        ->SetRealTime()
        .OnComplete([ref, back] {
            if (Engine::UI::Text* t = ref.get()) {
                Engine::UI::Tweens::ColorTo(t, back, kFlashBackSeconds)->SetRealTime();
            }
        });
}

void UpgradeController::FillContainerWithData() {
    Engine::Transform* parent = container.get();
    if (parent == nullptr || !parent->gameObject()->activeInHierarchy() || !data) {
        return;
    }
    for (const auto& row : upgradesElementList) {
        if (Engine::GameObject* go = row.get()) {
            // Hidden at once so the layout never shows old and new rows together.
            go->SetActive(false);
            Engine::Object::Destroy(go);
        }
    }
    upgradesElementList.clear();
    for (UpgradeInfo& info : *data) {
        Engine::GameObject* row = Engine::Templates::Instantiate(upgradePrefab, parent);
        // A row that cannot be created ends the fill; rows already made stay in the list.
        if (row == nullptr) {
            return;
        }
        upgradesElementList.emplace_back(row);
        auto* element = row->GetComponent<UpgradeElement>();
        if (element == nullptr) {
            Engine::Log::Error("UpgradeController: the row template has no UpgradeElement");
            continue;
        }
        element->upgradeControllerRef = this;
        // The row keeps a pointer into the catalogue's vector, so elements must not be added or
        // removed while rows are in use.
        element->SetupUpgrade(&info);
    }
}

// Does not check the price against the money; the caller does that first with CanPlayerBuyUpgrade.
// Upgraded is raised even when the money object is gone.
void UpgradeController::Buy(int price) {
    if (auto money = moneyData.lock()) {
        money->SetMoney(money->Money() - price);
    }
    Upgraded.Raise();
}

bool UpgradeController::CanPlayerBuyUpgrade(const UpgradeInfo& info) {
    auto money = moneyData.lock();
    // An expired or not yet assigned money object counts as unable to pay. Money exactly equal to
    // the price is enough.
    return money && money->Money() >= info.Price();
}

void UpgradeController::Save() {
    if (Data::SaveData* save = saveData.get()) {
        save->Save();
    } else {
        Engine::Log::Warning("UpgradeController: no save component; the purchase is not saved");
    }
}

int UpgradeController::RewardVideoPayout(const UpgradeData& upgrades) {
    const UpgradeInfo* info = upgrades.GetUpgradeByName(PlayerUpgrades::kScoreUpgrade);
    if (info == nullptr) {
        Engine::Log::Error(std::string("UpgradeController: no upgrade named ") +
                           PlayerUpgrades::kScoreUpgrade + " in the catalogue");
    }
    const int level = info ? info->CurrentUpgradeLevel() : 0;
    // Levels 0 and 1 both pay 40, and level 3 pays 120. A missing upgrade counts as level 0, so it
    // pays 40 as well.
    return 40 * (level <= 0 ? 1 : level);
}

}  // namespace Quorvale::Menu::Upgrades
