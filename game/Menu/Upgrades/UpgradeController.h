#pragma once
// The upgrade shop panel: one row per upgrade of the catalogue, the player's money (which
// flashes green on every change) and the buttons that open and close the panel. Opening it
// pauses the game time, closing it resumes it, so the same panel serves the menu and a
// running level. Every purchase rebuilds the rows and writes the save file.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game/LevelRun/GameTimeController.h"
#include "game/Menu/Upgrades/UpgradeData.h"

namespace Quorvale::Data {
class MoneyData;
class SaveData;
}  // namespace Quorvale::Data

namespace Quorvale::Menu::Upgrades {

class UpgradeController : public Engine::Component {
public:
    // Raised after every purchase.
    static inline Engine::Event<> Upgraded;

    void Start() override;
    void OnDestroy() override;

    // Rebuilds the rows from the catalogue; does nothing while the panel is closed.
    void FillContainerWithData();
    // Writes the money into the text and flashes it green (in real time, so it also plays
    // over the paused game).
    void ChangeMoneyText();

    // Takes `price` from the money (raising MoneyChanged), then raises Upgraded.
    static void Buy(int price);
    // True when the money covers the upgrade's next level.
    static bool CanPlayerBuyUpgrade(const UpgradeInfo& info);
    // Writes the whole save file.
    static void Save();

    // What a rewarded video of the shop pays: 40 times the score-multiplier upgrade's level,
    // or 40 while that level is 0 or 1.
    static int RewardVideoPayout(const UpgradeData& data);

    // Designer-set.
    Engine::ObjectTemplate upgradePrefab;  // one row; carries an UpgradeElement
    Engine::Ref<Engine::Transform> container;
    Engine::Ref<Engine::GameObject> upgradeGameobject;
    Engine::Ref<Engine::UI::Button> openButton;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Text> moneyText;
    Engine::Ref<Game::GameTimeController> time;

    static constexpr float kFlashSeconds = 0.4f;
    static constexpr float kFlashBackSeconds = 0.2f;
    static const Engine::Color kFlashColor;

    const std::vector<Engine::Ref<Engine::GameObject>>& Rows() const { return upgradesElementList; }

private:
    void OpenPanel();
    void ClosePanel();

    std::shared_ptr<UpgradeData> data;
    static inline std::weak_ptr<Data::MoneyData> moneyData;
    static inline Engine::Ref<Data::SaveData> saveData;
    std::weak_ptr<Data::MoneyData> subscribedMoney_;
    Engine::Color moneyTextColor = Engine::Color::White();
    std::vector<Engine::Ref<Engine::GameObject>> upgradesElementList;
};

}  // namespace Quorvale::Menu::Upgrades
