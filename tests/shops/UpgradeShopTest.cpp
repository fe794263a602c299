// The upgrade shop: rows from the catalogue, purchases at the edges of the money and of the
// levels, the save after a purchase, and the panel over a paused level.
#include "content/Menu/UpgradeShop.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Menu/Upgrades/PlayerUpgrades.h"
#include "game/Menu/Upgrades/UpgradeController.h"
#include "game/Menu/Upgrades/UpgradeElement.h"
#include "shops/ShopFixture.h"

namespace ShopTest {
namespace {

using Menu::Upgrades::UpgradeController;
using Menu::Upgrades::UpgradeElement;
using Menu::Upgrades::UpgradeInfo;

// Drives the upgrade shop on a bare canvas, with the catalogue, money and save component that the
// base fixture sets up. Open builds the shop and taps its open button; after that a test changes
// money or levels in the shared game data and reads the outcome from the rows, the data or the
// save file. A change of money while the panel is open rebuilds the rows, so a row must be looked
// up again with Row after each purchase or SetMoney. New rows also need a tick before a tap,
// because taps go by screen position.
class UpgradeShopTest : public ShopFixture {
protected:
    void Open(bool pause = false) {
        openButton = ButtonAt("Open", 0, 0, 60, 60);
        shop = Content::AddUpgradeShop(canvasObject->transform(), openButton, pause);
        // Lays out the canvas, so the open button has its place before it is tapped.
        Tick();
        TapButton(openButton);
        ASSERT_TRUE(shop.panel->activeSelf());
    }
    UpgradeElement* Row(const std::string& name) {
        // Skips empty slots and inactive rows; a name with no active row gives null, which most
        // callers dereference unchecked.
        for (const auto& row : shop.controller->Rows())
            if (row && row->activeSelf())
                if (auto* e = row->GetComponent<UpgradeElement>();
                    e && e->Element()->Name() == name)
                    return e;
        return nullptr;
    }
    // Returns the live catalogue entry, so a level set through it is what the next build of the
    // rows shows. The name must exist, as the lookup is dereferenced directly.
    UpgradeInfo& Info(const std::string& name) {
        return *game->upgradeData->GetUpgradeByName(name);
    }
    int LitPips(UpgradeElement* row) {
        int lit = 0;
        // Each pip has a child named Enabled, and a pip counts as lit when that child is active.
        for (const auto& pip : row->Indicators())
            lit += pip->transform()->Find("Enabled")->gameObject()->activeSelf() ? 1 : 0;
        return lit;
    }

    Engine::UI::Button* openButton = nullptr;
    Content::UpgradeShop shop;
};

TEST_F(UpgradeShopTest, ShowsOneRowPerUpgradeWithItsPriceAndPips) {
    SetMoney(0);
    Open();
    ASSERT_EQ(shop.controller->Rows().size(), 6u);
    UpgradeElement* life = Row("lifeUpgradeName");
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->priceText->text(), "100");
    EXPECT_EQ(life->nameText->text(), "Tough Hide");
    EXPECT_EQ(static_cast<int>(life->Indicators().size()),
              Info("lifeUpgradeName").MaxUpgradeLevel());
    EXPECT_EQ(LitPips(life), 0);
    EXPECT_TRUE(life->avatar->sprite && life->avatar->sprite->texture) << "the row has its icon";
    EXPECT_FALSE(life->buyButton->interactable());
}

// Money exactly equal to the price buys; one less does not.
TEST_F(UpgradeShopTest, ExactMoneyBuysTheLevelAndLeavesNothing) {
    SetMoney(99);
    Open();
    EXPECT_FALSE(Row("lifeUpgradeName")->buyButton->interactable());
    // The tap lands on a disabled button and must change neither the money nor the level.
    TapButton(Row("lifeUpgradeName")->buyButton.get());
    EXPECT_EQ(Money(), 99);
    EXPECT_EQ(Info("lifeUpgradeName").CurrentUpgradeLevel(), 0);

    SetMoney(100);
    Tick();  // the rebuilt rows are laid out
    ASSERT_TRUE(Row("lifeUpgradeName")->buyButton->interactable());
    TapButton(Row("lifeUpgradeName")->buyButton.get());
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Info("lifeUpgradeName").CurrentUpgradeLevel(), 1);
    // Fetched anew, since paying changed the money and with it the rows.
    UpgradeElement* life = Row("lifeUpgradeName");
    // The label has moved on to the price of the second level, which the remaining 0 cannot pay.
    EXPECT_EQ(life->priceText->text(), "261");
    EXPECT_EQ(LitPips(life), 1);
    EXPECT_FALSE(life->buyButton->interactable());
    // The purchase is on disk.
    auto file = SavedFile();
    ASSERT_TRUE(file.ok()) << file.error;
    const auto& levels = dynamic_cast<Data::UpgradeSaveData&>(*file.records[0]).currentUpgradeLevel;
    EXPECT_EQ(levels[0], 1);
    EXPECT_EQ(SavedGold(), 0);
}

TEST_F(UpgradeShopTest, MaximumLevelSellsNothingMore) {
    UpgradeInfo& speed = Info("greenBottleUpgrName");
    // Set before the shop opens, so the first build of the rows already sees the full level.
    speed.SetCurrentUpgradeLevel(speed.MaxUpgradeLevel());
    SetMoney(1000000);
    Open();
    UpgradeElement* row = Row("greenBottleUpgrName");
    EXPECT_EQ(row->priceText->text(), "Max");
    EXPECT_FALSE(row->buyButton->interactable());
    EXPECT_EQ(LitPips(row), speed.MaxUpgradeLevel());
    // Goes past the disabled button to check that the purchase itself refuses a level above the
    // maximum, even with plenty of money.
    row->ApplyUpgrade(&speed);
    EXPECT_EQ(Money(), 1000000);
    EXPECT_EQ(speed.CurrentUpgradeLevel(), speed.MaxUpgradeLevel());
    // One level below the maximum the last level is still for sale.
    speed.SetCurrentUpgradeLevel(speed.MaxUpgradeLevel() - 1);
    // Read before buying, because the price depends on the current level.
    const int price = speed.Price();
    // The level was changed directly in the data, so the rows are rebuilt by hand and then laid
    // out by the tick.
    shop.controller->FillContainerWithData();
    Tick();
    TapButton(Row("greenBottleUpgrName")->buyButton.get());
    EXPECT_EQ(Money(), 1000000 - price);
    EXPECT_EQ(speed.CurrentUpgradeLevel(), speed.MaxUpgradeLevel());
}

TEST_F(UpgradeShopTest, MoneyTextFlashesGreenInRealTimeOverThePausedGame) {
    SetMoney(500);
    Open(/*pause=*/true);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    Tick(40);  // the flash of the opening has passed
    // The resting colour must be sampled outside a flash, or the comparisons below would measure
    // against a tinted value.
    const Engine::Color rest = shop.money->color;
    EXPECT_EQ(shop.money->text(), "500");
    SetMoney(400);
    // Checked with no tick in between: the text follows the money at once, and only the colour
    // takes time.
    EXPECT_EQ(shop.money->text(), "400");
    Tick(12);  // 0.2 s of real time, no game time
    EXPECT_GT(shop.money->color.g, rest.g);
    EXPECT_LT(shop.money->color.r, rest.r);
    // With the 12 ticks before, that is 42 ticks or 0.7 s since the change, by when the colour
    // must be back at rest.
    Tick(30);
    EXPECT_NEAR(shop.money->color.r, rest.r, 1e-3f);
    EXPECT_NEAR(shop.money->color.g, rest.g, 1e-3f);
    TapButton(shop.close);
    EXPECT_FALSE(shop.panel->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(UpgradeShopTest, AffordableBuyButtonsPulseWhilePaused) {
    SetMoney(100);
    Open(/*pause=*/true);
    // Life costs exactly the 100 held, so its button should pulse, while the other upgrade's must
    // keep its size. Both pointers stay good through the loop because the money does not change.
    Engine::Transform* buy = Row("lifeUpgradeName")->buyButton->transform();
    Engine::Transform* dear = Row("yellowBottleUpgrName")->buyButton->transform();
    float largest = 1;
    for (int i = 0; i < 30; ++i) {
        Tick();
        // Keeps the largest scale seen over 30 ticks, half a second, so the check does not depend
        // on which frame the pulse peaks in.
        largest = std::max(largest, buy->localScale().x);
    }
    EXPECT_GT(largest, 1.04f);
    EXPECT_FLOAT_EQ(dear->localScale().x, 1.0f);
}

// Bought over the paused level: the pig's stats follow at once and its health is refilled.
TEST_F(UpgradeShopTest, BuyingDuringALevelRecomputesThePlayersStats) {
    auto* pig = Engine::GameObject::Create("Pig");
    auto* stats = pig->AddComponent<Game::CharacterStats>();
    pig->AddComponent<Game::Character>();
    pig->AddComponent<Game::Bazooka>();
    pig->AddComponent<Menu::Upgrades::PlayerUpgrades>();
    // Lets the new components start before their values are changed.
    Tick();
    // Well below the maximum, so a refill can be told apart from a gain of just the added health.
    stats->SetHealth(5);
    SetMoney(100);
    Open(/*pause=*/true);
    TapButton(Row("lifeUpgradeName")->buyButton.get());
    EXPECT_FLOAT_EQ(stats->MaxHealth(), 22.0f);
    EXPECT_FLOAT_EQ(stats->Health(), 22.0f);
}

TEST_F(UpgradeShopTest, RewardedVideoPaysFortyTimesTheScoreMultiplierLevel) {
    // Levels 0 and 1 both pay 40, so the multiplier counts as at least 1; level 3 pays 3 times 40,
    // or 120.
    for (auto [level, pay] : {std::pair{0, 40}, {1, 40}, {3, 120}}) {
        Info("yellowBottleUpgrName").SetCurrentUpgradeLevel(level);
        EXPECT_EQ(UpgradeController::RewardVideoPayout(*game->upgradeData), pay) << level;
    }
    Menu::Upgrades::UpgradeData empty;
    // Must exist before the call whose message it is to catch.
    Engine::LogCapture log;
    // Without the upgrade in the data the payout falls back to the base 40, and the log names what
    // was not found.
    EXPECT_EQ(UpgradeController::RewardVideoPayout(empty), 40);
    EXPECT_TRUE(log.Contains("no upgrade named yellowBottleUpgrName"));
}

TEST_F(UpgradeShopTest, ClosedPanelIsNotRebuiltAndReopensFromTheCurrentLevels) {
    SetMoney(1000);
    Open();
    TapButton(shop.close);
    Info("timeUpgrName").SetCurrentUpgradeLevel(2);
    SetMoney(5);  // a change while closed builds nothing
    TapButton(openButton);
    // Two lit pips show that opening built the rows from the level set while the panel was closed.
    EXPECT_EQ(LitPips(Row("timeUpgrName")), 2);
    EXPECT_EQ(Row("timeUpgrName")->priceText->text(), std::to_string(Info("timeUpgrName").Price()));
}

}  // namespace
}  // namespace ShopTest
