// PlayerUpgrades turns upgrade levels into the player's stats, on its first frame and after
// every purchase.
#include <gtest/gtest.h>

#include "game/Data/GameData.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Menu/Upgrades/PlayerUpgrades.h"
#include "game/Menu/Upgrades/UpgradeController.h"
#include "support/TestRuntime.h"

using namespace Quorvale::Menu::Upgrades;
using Quorvale::Game::Bazooka;
using Quorvale::Game::Character;
using Quorvale::Game::CharacterStats;

namespace {

// Builds a catalogue of six upgrades at 100 each, a GameState, and one object that carries the
// player's components. No frame runs in SetUp, so a test can still change levels or base values
// before PlayerUpgrades calculates for the first time.
class PlayerUpgradesTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto* holder = Engine::GameObject::Create("GameData");
        auto* game = holder->AddComponent<Quorvale::Data::GameData>();
        game->upgradeData = std::make_shared<UpgradeData>();
        // The order matters to the test that erases the entry at index 1, which is the life
        // upgrade.
        for (const char* name : {PlayerUpgrades::kSpeedUpgrade, PlayerUpgrades::kLifeUpgrade,
                                 PlayerUpgrades::kJetpackUpgrade, PlayerUpgrades::kBazookaUpgrade,
                                 PlayerUpgrades::kScoreUpgrade, PlayerUpgrades::kDamageUpgrade}) {
            UpgradeInfo info;
            info.name = name;
            info.maxUpgradeLevel = 10;
            info.startPrice = 100;
            game->upgradeData->elements.push_back(info);
        }
        // Shares the catalogue with the GameData component, so a level set through this pointer is
        // the level the game code reads.
        upgrades = game->upgradeData;
        hub = Engine::GameObject::Create("GameState")->AddComponent<Quorvale::Game::GameState>();
        auto* pig = Engine::GameObject::Create("Pig");
        stats = pig->AddComponent<CharacterStats>();
        character = pig->AddComponent<Character>();
        bazooka = pig->AddComponent<Bazooka>();
        playerUpgrades = pig->AddComponent<PlayerUpgrades>();
    }

    // Writes the level and nothing else; a test then runs the first frame or raises Upgraded
    // before it reads the stats. The lookup result is used unchecked, so the name has to be in the
    // catalogue.
    void SetLevel(const char* name, int level) {
        upgrades->GetUpgradeByName(name)->SetCurrentUpgradeLevel(level);
    }

    std::shared_ptr<UpgradeData> upgrades;
    Quorvale::Game::GameState* hub = nullptr;
    CharacterStats* stats = nullptr;
    Character* character = nullptr;
    Bazooka* bazooka = nullptr;
    PlayerUpgrades* playerUpgrades = nullptr;
};

TEST_F(PlayerUpgradesTest, StatsFollowTheUpgradeLevels) {
    struct Case {
        int speed, life, jetpack, bazooka, score, damage;
        float expSpeed, expHealth, expJetpack, expBazooka, expScore, expDamage;
    };
    // The expected values grow in a straight line from the base: speed 3 + 0.25 per level, health
    // 20 + 2, jetpack and bazooka time 15 + 5, score and damage 1 + 1. In the last row speed level
    // 4 gives 4.0, life level 10 gives 40 and jetpack level 6 gives 45.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 3.0f, 20.0f, 15.0f, 15.0f, 1.0f, 1.0f},
        {0, 3, 0, 0, 0, 0, 3.0f, 26.0f, 15.0f, 15.0f, 1.0f, 1.0f},
        {1, 1, 1, 1, 1, 1, 3.25f, 22.0f, 20.0f, 20.0f, 2.0f, 2.0f},
        {4, 10, 6, 6, 5, 8, 4.0f, 40.0f, 45.0f, 45.0f, 6.0f, 9.0f},
    };
    Tick();  // first frame: found its partners and calculated once
    EXPECT_FLOAT_EQ(stats->Speed(), 3.0f);
    EXPECT_FLOAT_EQ(stats->MaxHealth(), 20.0f);
    for (const Case& c : cases) {
        SetLevel(PlayerUpgrades::kSpeedUpgrade, c.speed);
        SetLevel(PlayerUpgrades::kLifeUpgrade, c.life);
        SetLevel(PlayerUpgrades::kJetpackUpgrade, c.jetpack);
        SetLevel(PlayerUpgrades::kBazookaUpgrade, c.bazooka);
        SetLevel(PlayerUpgrades::kScoreUpgrade, c.score);
        SetLevel(PlayerUpgrades::kDamageUpgrade, c.damage);
        // Drops health to 1 so that the Health check below passes only if this recalculation has
        // refilled it.
        stats->SetHealth(1.0f);
        UpgradeController::Upgraded.Raise();  // a purchase recalculates at once
        EXPECT_FLOAT_EQ(stats->Speed(), c.expSpeed);
        EXPECT_FLOAT_EQ(stats->MaxHealth(), c.expHealth);
        EXPECT_FLOAT_EQ(stats->Health(), c.expHealth);  // every recalculation heals fully
        EXPECT_FLOAT_EQ(character->TimeJetpackEnabled(), c.expJetpack);
        EXPECT_FLOAT_EQ(bazooka->timeBazookaEnabled, c.expBazooka);
        EXPECT_FLOAT_EQ(hub->scoresMultilplier, c.expScore);
        EXPECT_FLOAT_EQ(stats->Damage(), c.expDamage);
    }
}

TEST_F(PlayerUpgradesTest, SceneOverridesOfTheBaseValuesAreUsed) {
    // Set before the first frame, so the first calculation already starts from these values: 50 +
    // 2 * 2 = 54 health and 1.5 + 1 = 2.5 score.
    playerUpgrades->startSpeed = 5.0f;
    playerUpgrades->startLife = 50.0f;
    playerUpgrades->scoreMultiplier = 1.5f;
    SetLevel(PlayerUpgrades::kLifeUpgrade, 2);
    SetLevel(PlayerUpgrades::kScoreUpgrade, 1);
    Tick();
    EXPECT_FLOAT_EQ(stats->Speed(), 5.0f);
    EXPECT_FLOAT_EQ(stats->Health(), 54.0f);
    EXPECT_FLOAT_EQ(hub->scoresMultilplier, 2.5f);
}

TEST_F(PlayerUpgradesTest, DisabledComponentNoLongerFollowsPurchases) {
    Tick();
    playerUpgrades->SetEnabled(false);
    SetLevel(PlayerUpgrades::kDamageUpgrade, 3);
    UpgradeController::Upgraded.Raise();
    // Damage would be 1 + 3 = 4 if the component still listened.
    EXPECT_FLOAT_EQ(stats->Damage(), 1.0f);
    // Upgraded is reached through the class and not through an object, so a handler left behind by
    // anything else would also show up in this count.
    EXPECT_EQ(UpgradeController::Upgraded.Count(), 0u);
}

TEST_F(PlayerUpgradesTest, UpgradeMissingFromTheCatalogueCountsAsLevelZero) {
    upgrades->elements.erase(upgrades->elements.begin() + 1);  // lifeUpgradeName
    SetLevel(PlayerUpgrades::kSpeedUpgrade, 2);
    // Has to exist before the frame that logs the message.
    Engine::LogCapture log;
    Tick();
    EXPECT_TRUE(log.Contains("no upgrade named lifeUpgradeName"));
    EXPECT_FLOAT_EQ(stats->MaxHealth(), 20.0f);
    // 3 + 2 * 0.25: one missing entry does not stop the other upgrades from being applied.
    EXPECT_FLOAT_EQ(stats->Speed(), 3.5f);
}

}  // namespace
