// The upgrade shop of a catalogue level's own scene: opened from the HUD, it stops the game,
// a purchase changes the pig at once, and closing it lets the game run again.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/Levels/LevelRunKit.h"
#include "content/Levels/LevelSession.h"
#include "content/Menu/UpgradeShop.h"
#include "engine/physics/Physics.h"
#include "game/Ad/RewardVideoButton.h"
#include "game/Data/GameData.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Menu/Upgrades/PlayerUpgrades.h"
#include "game/Menu/Upgrades/UpgradeController.h"
#include "game/Menu/Upgrades/UpgradeElement.h"
#include "ui/UiFixture.h"

namespace {

using namespace Engine;
using namespace Quorvale;

// Runs catalogue level 1 as a scene of its own and buys one upgrade in its shop, using taps at the
// centre of buttons as they stand on screen. SetUp has to leave the level running at time scale 1
// with no message showing, because the test reads 0 as proof that the shop stopped the game and 1
// as proof that closing it let go. The pig, its stats and the shop's controller are looked up in
// the loaded scene, so what is tested is the level's own wiring.
class LevelUpgradeShopTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Physics::ResetSettings();
        Content::RegisterAll();
        std::string scene, error;
        ASSERT_TRUE(Content::Levels::PrepareLevel(1, scene, error)) << error;
        SceneManager::LoadScene(scene);
        Tick(2);
        // One message may follow another, so each pass closes the one showing and ticks before
        // looking again. Ten passes bound the loop if a message never goes away.
        for (int i = 0; i < 10; ++i) {
            auto* message = FindObjectOfType<Game::GameMessage>();
            if (!message || !message->IsShowing())
                break;
            message->closeButton->onClick.Raise();
            Tick();
        }
        ASSERT_EQ(Time::timeScale(), 1.0f);
    }
    void TearDown() override {
        // The time scale is static, and an assertion that fails while the shop is open ends the
        // test with it at 0.
        Time::SetTimeScale(1);
        UiTest::TearDown();
    }
    // A failed ASSERT returns from this helper alone: the test is marked failed, but the caller
    // goes on with its next line.
    void Press(GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name();
        const Render::Rect r = go->GetComponent<UI::RectTransform>()->ScreenRect();
        Tap(r.x + r.width / 2, r.y + r.height / 2);
        Tick();
    }
};

TEST_F(LevelUpgradeShopTest, HudButtonOpensTheShopOverThePausedGame) {
    auto* pig = FindObjectOfType<Menu::Upgrades::PlayerUpgrades>();
    ASSERT_NE(pig, nullptr) << "the level kit gives the pig its upgrades";
    auto* stats = pig->GetComponent<Game::CharacterStats>();
    // Taken before the purchase because the later check is relative: one life level adds 2 to
    // whatever maximum this level gave the pig.
    const float maxHealth = stats->MaxHealth();
    Data::GameData::Instance()->moneyData->SetMoney(1000);

    Press(GameObject::Find(Content::Levels::kLevelUpgradeButtonName));
    GameObject* panel = GameObject::Find("UpgradeShop");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_NE(panel->transform()->Find(std::string("Panel/") + Content::kUpgradeRewardButtonName),
              nullptr);

    auto* controller = FindObjectOfType<Menu::Upgrades::UpgradeController>();
    ASSERT_NE(controller, nullptr);
    GameObject* lifeRow = nullptr;
    // The row is found by its upgrade's name, so the order of the catalogue does not matter here.
    for (const auto& row : controller->Rows())
        if (row && row->GetComponent<Menu::Upgrades::UpgradeElement>()->Element()->Name() ==
                       Menu::Upgrades::PlayerUpgrades::kLifeUpgrade)
            lifeRow = row.get();
    ASSERT_NE(lifeRow, nullptr);
    Press(lifeRow->transform()->Find("Buy")->gameObject());
    EXPECT_EQ(stats->MaxHealth(), maxHealth + 2);
    EXPECT_EQ(stats->Health(), stats->MaxHealth());
    // Buying must leave the game stopped; the clock starts again with the close button.
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Press(panel->transform()->Find("Panel/Close")->gameObject());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
