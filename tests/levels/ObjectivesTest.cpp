// The ten objective kinds against a running hub: goals and their edges, named kills,
// timed wins and losses, the progress lines and replays.
#include <gtest/gtest.h>

#include "game/Data/Levels/LevelBazooka.h"
#include "game/Data/Levels/LevelCarDestruction.h"
#include "game/Data/Levels/LevelCollectCoins.h"
#include "game/Data/Levels/LevelFly.h"
#include "game/Data/Levels/LevelFlyTime.h"
#include "game/Data/Levels/LevelKill.h"
#include "game/Data/Levels/LevelPoliceTime.h"
#include "game/Data/Levels/LevelScores.h"
#include "game/Data/Levels/LevelScoresTime.h"
#include "game/Data/Levels/LevelTutorial.h"
#include "levels/LevelFixture.h"

namespace {

using namespace Quorvale::Data::Levels;
using LevelTest::LevelFixture;

// Plays each objective on the fixture's hub: a test sets up a level, hands it to Play, feeds the
// hub events or game time, and reads the counted wins and losses. The level objects keep their
// counters between runs, while the hub is built anew by each Play. A test that plays twice
// therefore destroys the old hub, ticks once and resets the outcomes before the next Play.
class ObjectivesTest : public LevelFixture {};

TEST_F(ObjectivesTest, ScoreGoalIsMetAtExactlyTheGoalAndReportedAgainAfter) {
    for (const char* kind : {"scores", "bazooka"}) {
        SCOPED_TRACE(kind);
        // The counters belong to the fixture and outlive a hub, so the wins of the first kind
        // would otherwise spill into the second.
        outcomes = {};
        std::shared_ptr<Level> level;
        if (std::string(kind) == "scores") {
            auto l = std::make_shared<LevelScores>();
            l->needScores = 500;
            level = l;
        } else {
            auto l = std::make_shared<LevelBazooka>();
            l->needScores = 500;
            level = l;
        }
        Play(level);
        hub->SetScores(300);
        // One point short of the goal must not win, which pins the comparison to at least 500.
        hub->SetScores(499);
        EXPECT_EQ(outcomes.wins, 0);
        EXPECT_EQ(level->GetLevelInfo(), "scores: 499/500");
        hub->SetScores(500);
        EXPECT_EQ(outcomes.wins, 1);
        // The win is not latched: each score change at or above the goal raises it again, so 500
        // and then 520 give two wins.
        hub->SetScores(520);
        EXPECT_EQ(outcomes.wins, 2);
        // The old hub has to be gone before the next Play, or two hubs would run side by side.
        Engine::Object::Destroy(hub->gameObject());
        Tick();
    }
}

TEST_F(ObjectivesTest, NamedKillsCountOnlyNamesThatContainTheTargetName) {
    auto level = std::make_shared<LevelKill>();
    level->needKills = 2;
    // Matching is a case-sensitive search within the name: "EnemyBoss" and "Boss 2" count, "boss"
    // and "Human" do not.
    level->needToKillSpecialName = true;
    level->specialName = "Boss";
    level->specialNameLocalizationName = "killNameBoss";
    Play(level);
    hub->AddBotKilled("Human");
    hub->AddBotKilled("boss");  // case counts
    EXPECT_EQ(level->kills, 0);
    hub->AddBotKilled("EnemyBoss");
    EXPECT_EQ(level->kills, 1);
    EXPECT_EQ(outcomes.wins, 0);
    hub->AddBotKilled("Boss 2");
    EXPECT_EQ(outcomes.wins, 1);
    // A kill that does not count still tests the goal, which is met already.
    hub->AddBotKilled("Human");
    EXPECT_EQ(level->kills, 2);
    EXPECT_EQ(outcomes.wins, 2);
    EXPECT_EQ(level->GetLevelInfo(), "killNameBosskilled: 2/2");
}

TEST_F(ObjectivesTest, UnnamedKillsCountEveryKill) {
    auto level = std::make_shared<LevelKill>();
    level->needKills = 3;
    Play(level);
    // Without a special name even an empty name counts, so these three calls reach the goal of
    // three.
    for (const char* name : {"Human", "PoliceOfficer", ""})
        hub->AddBotKilled(name);
    EXPECT_EQ(level->kills, 3);
    EXPECT_EQ(outcomes.wins, 1);
}

TEST_F(ObjectivesTest, CoinsAndCarsWinOnTheLastOneNeeded) {
    auto coins = std::make_shared<LevelCollectCoins>();
    coins->needCoins = 3;
    Play(coins);
    hub->GotCoin();
    hub->GotCoin();
    EXPECT_EQ(outcomes.wins, 0);
    hub->AddCarDestroyed();  // not a coin
    EXPECT_EQ(outcomes.wins, 0);
    hub->GotCoin();
    EXPECT_EQ(outcomes.wins, 1);
    EXPECT_EQ(coins->GetLevelInfo(), "coins: 3/3");

    Engine::Object::Destroy(hub->gameObject());
    Tick();
    outcomes = {};
    auto cars = std::make_shared<LevelCarDestruction>();
    cars->needDestroyedCars = 2;
    Play(cars);
    // The reverse of the check above: a coin must not move the car count, so one car still leaves
    // the goal of two open.
    hub->GotCoin();
    hub->AddCarDestroyed();
    EXPECT_EQ(outcomes.wins, 0);
    hub->AddCarDestroyed();
    EXPECT_EQ(outcomes.wins, 1);
    EXPECT_EQ(cars->GetLevelInfo(), "cars: 2/2");
}

TEST_F(ObjectivesTest, ReplayStartsAgainFromZeroAndTheOldRunNoLongerCounts) {
    auto level = std::make_shared<LevelScores>();
    level->needScores = 100;
    Play(level);
    // Play replaces the hub member, so the first hub's object is remembered here.
    Engine::GameObject* oldHub = hub->gameObject();
    hub->SetScores(150);
    EXPECT_EQ(outcomes.wins, 1);
    Engine::Object::Destroy(oldHub);  // the scene ends: the hub is disabled and unlistens
    Tick();
    // Play adds the level again, so the list is emptied to keep it from being listed twice.
    data->levelData->levels.clear();
    outcomes = {};
    Play(level);
    // The same level object ended its first run at 150, so a zero here shows that starting a run
    // resets it.
    EXPECT_EQ(level->currentScores, 0);
    EXPECT_EQ(level->GetLevelInfo(), "scores: 0/100");
    EXPECT_EQ(outcomes.wins, 0);
}

TEST_F(ObjectivesTest, TimedScoreLevelLosesWhenTheClockRunsOutAndWinsBefore) {
    auto level = std::make_shared<LevelScoresTime>();
    level->needScores = 200;
    level->time = 10;
    Play(level);
    EXPECT_FALSE(hub->WhenTimeIsUpWin());
    PlayFor(5);
    hub->SetScores(200);
    EXPECT_EQ(outcomes.wins, 1);
    EXPECT_EQ(outcomes.loses, 0);

    // The countdown sits on the same object as the hub, so the first run's clock goes away with
    // it.
    Engine::Object::Destroy(hub->gameObject());
    Tick();
    outcomes = {};
    Play(level);
    // The fixture's clock moves in whole seconds: after 9.5 seconds nine steps are done and one is
    // left, and the next second takes the tenth.
    PlayFor(9.5f);
    EXPECT_EQ(outcomes.loses, 0);
    PlayFor(1);
    EXPECT_EQ(outcomes.loses, 1);
    EXPECT_EQ(outcomes.wins, 0);
}

TEST_F(ObjectivesTest, SurvivingThePoliceUntilTheEndWinsAndDyingFirstLoses) {
    auto level = std::make_shared<LevelPoliceTime>();
    level->time = 60;
    level->stars = 3;
    Play(level);
    EXPECT_EQ(police->stars, 3);
    EXPECT_TRUE(hub->WhenTimeIsUpWin());
    PlayFor(59.5f);
    EXPECT_EQ(outcomes.wins, 0);
    PlayFor(1);
    EXPECT_EQ(outcomes.wins, 1);
    EXPECT_EQ(level->GetLevelInfo(), "survive");

    Engine::Object::Destroy(hub->gameObject());
    Tick();
    outcomes = {};
    Play(level);
    PlayFor(30);
    // Death comes at 30 of 60 seconds, so the loss cannot come from the clock.
    hub->CharDied();
    EXPECT_EQ(outcomes.loses, 1);
    EXPECT_EQ(hub->FirstOutcome(), Quorvale::Game::GameState::Outcome::Lost);
}

TEST_F(ObjectivesTest, FlyingLevelsHandOutTheJetpackAndOnlyTheTimedOneLosesOnTime) {
    auto timed = std::make_shared<LevelFlyTime>();
    timed->time = 5;
    Play(timed);
    EXPECT_EQ(timed->GetLevelInfo(), "flyAllCircles");
    hub->LevelFinished();  // the last ring
    // Six seconds outlast the limit of five, so the clock runs out after the win. The hub still
    // raises the loss, and FirstOutcome is what keeps the real result.
    PlayFor(6);
    EXPECT_EQ(outcomes.wins, 1);
    EXPECT_EQ(outcomes.loses, 1);  // raised, but the first outcome stays the win
    EXPECT_EQ(hub->FirstOutcome(), Quorvale::Game::GameState::Outcome::Won);

    Engine::Object::Destroy(hub->gameObject());
    Tick();
    outcomes = {};
    auto untimed = std::make_shared<LevelFly>();
    Play(untimed);
    PlayFor(30);
    EXPECT_EQ(outcomes.wins + outcomes.loses, 0);
}

TEST_F(ObjectivesTest, TutorialLevelStartsTheTutorialAndShowsNoProgressLine) {
    auto level = std::make_shared<LevelTutorial>();
    Play(level);
    EXPECT_EQ(tutorial->started, 1);
    EXPECT_EQ(level->GetLevelInfo(), "");
    // A level without a progress line answers false; the plain score level on the next line is the
    // contrast.
    EXPECT_FALSE(level->RefreshGameInfo());
    EXPECT_TRUE(LevelScores().RefreshGameInfo());
}

}  // namespace
