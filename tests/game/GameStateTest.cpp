/*
 * Checks the hub of a level run: how score reports, timers, level progress and item requests turn
 * into events and calls on its screens. The fixture puts a fake level and a fake ad network into
 * the data and ad objects, and BuildHub then wires the hub to fake screens. Several fakes write to
 * one shared call log, so a test can compare the order of calls across different objects. Most of
 * the hub's work happens on its first frame, so tests subscribe after building it and before the
 * first Tick. Countdown formatting and the pause switch are covered at the end.
 */
#include <string>
#include <vector>

#include "game/Ad/AdBreakScreen.h"
#include "game/Ad/AdController.h"
#include "game/Data/GameData.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/GameTime.h"
#include "game/Game/LevelRun/GameTimeController.h"
#include "game/Game/LevelRun/HUDController.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Police/PoliceController.h"
#include "support/TestRuntime.h"

using namespace Engine;
using namespace Quorvale;
using namespace Quorvale::Game;

namespace {

// Shared by the fakes so that calls on different objects land in one ordered list; SetUp clears
// it, since a global keeps its entries from test to test.
std::vector<std::string> g_calls;

class FakeMessage : public GameMessage {
public:
    void ShowSequenceWithPause(const std::vector<std::string>& d, const std::string& s,
                               int i) override {
        // at() throws when the index lies outside the description, where operator[] would read
        // past the end.
        g_calls.push_back("message:" + d.at(static_cast<std::size_t>(i)) + "|" + s);
        Time::SetTimeScale(0);  // the box stops game time while open
    }
};

class FakeHud : public HUDController {
public:
    Ref<GameState> hub;
    // Counts in whole steps of game time: 3 means three waits and then TimeIsUp, while 2.5 would
    // also take three. At time scale 0 the wait does not end, so the countdown stands still. The
    // hub reference must be set before it runs out.
    Routine CountDown(float time) override {
        float left = time;
        while (left > 0) {
            co_await WaitSeconds(1);
            left -= 1;
        }
        hub->TimeIsUp();
    }
};

class FakePolice : public PoliceController {
public:
    void SetStars(int stars) override { g_calls.push_back("stars:" + std::to_string(stars)); }
};

class FakeAdBreak : public Ad::AdBreakScreen {
public:
    void Show(std::function<void()> callback) override {
        g_calls.push_back("adbreak");
        // Answers at once, so whatever the hub does after the break follows in the same call, and
        // "interstitial" lands right behind "adbreak" in the log.
        callback();
    }
};

class FakeNetwork : public Ad::IAdNetwork {
public:
    bool loaded = false;
    Event<> watched;
    bool IncentivizedLoaded() const override { return false; }
    bool InterstitialLoaded() const override { return loaded; }
    Event<> closed;
    Event<>& UserWatchedRewardedVideo() override { return watched; }
    Event<>& RewardedVideoClosed() override { return closed; }
    void Init() override {}
    void ShowInterstitial() override { g_calls.push_back("interstitial"); }
    void ShowIncentivized() override {}
};

class FakeLevel : public Data::Levels::Level {
public:
    GameState* listening = nullptr;
    // Lets a test act at the moment the hub starts listening, for instance to start a timer as
    // part of the level's own set-up.
    std::function<void(GameState*)> onListen;
    bool RefreshGameInfo() const override { return true; }
    void Listen(GameState* s) override {
        g_calls.push_back("listen");
        listening = s;
        if (onListen)
            onListen(s);
    }
    void Unlisten() override {
        g_calls.push_back("unlisten");
        listening = nullptr;
    }
    std::string GetLevelInfo() override { return ""; }
};

class GameStateTest : public TestSupport::RuntimeTest {
protected:
    GameState* hub = nullptr;
    FakeHud* hud = nullptr;
    std::shared_ptr<FakeLevel> level;
    FakeNetwork network;

    void SetUp() override {
        RuntimeTest::SetUp();
        g_calls.clear();
        // Turns the development build off, so that the ad break depends on the network's loaded
        // flag alone until a test sets the override to 1.
        BuildInfo::SetDevelopmentBuildOverride(0);
        level = std::make_shared<FakeLevel>();
        level->description = {"first line", "second line"};
        auto* dataGo = GameObject::Create("GameData");
        auto* data = dataGo->AddComponent<Data::GameData>();
        data->levelData = std::make_shared<Data::Levels::LevelData>();
        data->levelData->levels.push_back(level);
        auto* ads = GameObject::Create("Ads")->AddComponent<Ad::AdController>();
        ads->ad = &network;
    }

    // The hub with its screens, wired the way a game scene is built.
    void BuildHub(bool withAdBreak = true) {
        Scene& scene = *runtime->activeScene();
        // Components made inside the scope wake when it closes, so the hub finds its screens
        // already assigned. Without it the hub would wake on AddComponent, before the lines below
        // have run.
        SceneBuildScope scope(scene);
        auto* go = GameObject::Create("GameState");
        hub = go->AddComponent<GameState>();
        hub->gameMessage = go->AddComponent<FakeMessage>();
        hud = go->AddComponent<FakeHud>();
        hud->hub = hub;
        hub->hud = hud;
        hub->police = go->AddComponent<FakePolice>();
        if (withAdBreak)
            hub->adBreak = go->AddComponent<FakeAdBreak>();
    }
};

TEST_F(GameStateTest, AmountsAreMultipliedAndTruncated) {
    BuildHub();
    std::vector<int> raised;
    hub->ScoresChanged.Subscribe(this, [&](int v) { raised.push_back(v); });
    struct Case {
        float multiplier;
        int amount;
        int expected;
    };
    // The cast drops the fraction toward zero: 1.5 x 5 is 7.5 and gives 7, and 1.5 x -5 is -7.5
    // and gives -7, not the -8 that rounding down would give.
    for (Case c : {Case{1.5f, 5, 7}, Case{2.0f, 15, 30}, Case{1.0f, 3, 3}, Case{1.5f, -5, -7},
                   Case{0.0f, 10, 0}}) {
        raised.clear();
        hub->scoresMultilplier = c.multiplier;
        hub->AddScores(c.amount);
        // Comparing the whole list also proves that one call raises exactly one event, even for an
        // amount of 0.
        EXPECT_EQ(raised, std::vector<int>{c.expected}) << c.multiplier << " x " << c.amount;
    }
}

TEST_F(GameStateTest, ScoresAreOnlyAdvancedBySubscribersAndEverySetIsReported) {
    std::vector<int> totals;
    BuildHub();
    hub->LevelScoresChanged.Subscribe(this, [&](int v) { totals.push_back(v); });
    hub->AddScores(10);  // nobody listens to ScoresChanged: the total stays
    EXPECT_EQ(hub->Scores(), 0);
    hub->SetScores(0);
    hub->SetScores(0);
    // Both entries come from the SetScores calls, although the value did not change; AddScores
    // added none.
    EXPECT_EQ(totals, (std::vector<int>{0, 0}));
}

TEST_F(GameStateTest, CreationResetsTheTotalForListenersAlreadyThere) {
    Scene& scene = *runtime->activeScene();
    std::vector<int> totals;
    {
        SceneBuildScope scope(scene);
        hub = GameObject::Create("GameState")->AddComponent<GameState>();
        // Set while the hub has not woken yet, so the false checked below can only come from its
        // own reset on waking.
        hub->levelWithTimer = true;
        hub->LevelScoresChanged.Subscribe(this, [&](int v) { totals.push_back(v); });
    }
    // The subscription was made inside the scope, early enough to catch the 0 that the hub reports
    // when the scope closes.
    EXPECT_EQ(totals, std::vector<int>{0});
    EXPECT_FALSE(hub->levelWithTimer);
    EXPECT_EQ(GameState::instance(), hub);
}

TEST_F(GameStateTest, FirstFrameShowsDescriptionThenListensThenOffersTheAd) {
    network.loaded = true;
    BuildHub();
    Tick();
    // The order matters: the first description line is shown with an empty second text, the level
    // starts listening next, and the interstitial waits for the ad break's callback.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"message:first line|", "listen", "adbreak",
                                                 "interstitial"}));
    EXPECT_EQ(level->listening, hub);
    EXPECT_EQ(hub->CurrentLevel(), level.get());
    hub->SetEnabled(false);
    EXPECT_EQ(g_calls.back(), "unlisten");
}

TEST_F(GameStateTest, NoInterstitialAndNoDevelopmentBuildSkipsTheAdBreak) {
    BuildHub();
    Tick();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "adbreak"), 0);
    // A development build offers it even without a loaded interstitial.
    BuildInfo::SetDevelopmentBuildOverride(1);
    // Called directly, because the first frame has already made its one offer and would not repeat
    // it.
    hub->ShowInterstitialMobileAd();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "adbreak"), 1);
}

TEST_F(GameStateTest, CountdownEndsTheRunAsTheLastStartTimerChose) {
    // The level starts its timer from within Listen, which comes after the description has already
    // stopped game time.
    level->onListen = [](GameState* s) { s->StartTimer(3, false); };
    BuildHub();
    int wins = 0, loses = 0;
    hub->Win.Subscribe(this, [&] { ++wins; });
    hub->Lose.Subscribe(this, [&] { ++loses; });
    Tick();  // description open: game time stopped, the countdown stands still
    RunFor(10);
    EXPECT_EQ(wins + loses, 0);
    hub->StartTimer(100, true);  // replaces the flag for the running countdown too
    Time::SetTimeScale(1);
    // The 3 second countdown from the level is still the one that ends here, after 3.1 s; the
    // later call with 100 only changed the outcome from lose to win.
    RunFor(3.1f);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(loses, 0);
}

TEST_F(GameStateTest, ReportsBecomeEvents) {
    BuildHub();
    std::vector<std::string> seen;
    hub->BotKill.Subscribe(this, [&](const std::string& n) { seen.push_back("kill:" + n); });
    hub->CarDestroyed.Subscribe(this, [&] { seen.push_back("car"); });
    hub->CoinPicked.Subscribe(this, [&] { seen.push_back("coin"); });
    hub->Win.Subscribe(this, [&] { seen.push_back("win"); });
    hub->Lose.Subscribe(this, [&] { seen.push_back("lose"); });
    hub->AddBotKilled("Boss");
    hub->AddCarDestroyed();
    hub->GotCoin();
    hub->LevelFinished();
    hub->CharDied();
    hub->CharDied();  // every call raises again; the screens decide what a second one means
    hub->ActivePoliceStars(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"kill:Boss", "car", "coin", "win", "lose", "lose"}));
    EXPECT_EQ(g_calls.back(), "stars:3");
}

TEST_F(GameStateTest, MissingLevelOrScreensDoNotStopTheRun) {
    // Emptied before the hub is made, so its first frame finds no current level and has to log
    // that instead of listening.
    Data::GameData::Instance()->levelData->levels.clear();
    Scene& scene = *runtime->activeScene();
    {
        SceneBuildScope scope(scene);
        hub = GameObject::Create("GameState")->AddComponent<GameState>();
    }
    LogCapture logs;
    Tick();
    hub->StartTimer(1, true);
    hub->AddHealth(10);
    hub->StartTutorial();
    hub->ActivateBazooka();
    // Item requests are carried out a frame later, so extra frames are needed for the bazooka
    // request to meet the unset references.
    Tick(3);
    EXPECT_TRUE(logs.Contains("no current level"));
}

TEST_F(GameStateTest, LevelItemsArriveOneFrameAfterTheyAreAsked) {
    BuildHub();
    auto* pigGo = GameObject::Create("Pig");
    auto* pig = pigGo->AddComponent<Character>();
    auto* bazooka = pigGo->AddComponent<Bazooka>();
    auto* model = GameObject::Create("JetpackModel");
    // Starts inactive, so that finding it active later proves the jetpack was switched on.
    model->SetActive(false);
    pig->bazooka = bazooka;
    pig->jetpackGameobject = model;
    auto* items = GameObject::Create("Items")->AddComponent<ItemController>();
    items->player = pig;
    hub->player = pig;
    hub->itemController = items;
    Tick();  // first frames everywhere (the upgrade set-up writes its own durations here)

    // A marker value: it is still 20 right after the request and 600 one frame later, which pins
    // down when the change happens.
    pig->SetTimeJetpackEnabled(20);
    hub->ActivateJetpack();
    hub->ActivateBazooka();
    EXPECT_FLOAT_EQ(pig->TimeJetpackEnabled(), 20.0f);
    EXPECT_FALSE(bazooka->bazookaState);
    Tick();
    EXPECT_FLOAT_EQ(pig->TimeJetpackEnabled(), 600.0f);
    EXPECT_TRUE(model->activeSelf());  // the jetpack was switched on
    EXPECT_FLOAT_EQ(bazooka->timeBazookaEnabled, 180.0f);
    EXPECT_TRUE(bazooka->bazookaState);
}

TEST(GameTimeTest, FormatsCountdowns) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded (59.9 stays 0:59), and padded to two digits, while minutes are
    // not: 605 is 10 x 60 + 5, hence 10:05.
    for (Case c : {Case{59.9f, "0:59"}, Case{60, "1:00"}, Case{605, "10:05"}, Case{0, "0:00"},
                   Case{7, "0:07"}, Case{750, "12:30"}})
        EXPECT_EQ(GameTime(c.seconds).ToString(), c.text) << c.seconds;
    // Surplus seconds carry over: 1 minute and 75 seconds are 135 seconds, or 2:15.
    GameTime t(1, 75);
    EXPECT_EQ(t.Minutes(), 2);
    EXPECT_EQ(t.Seconds(), 15);
    EXPECT_EQ(GameTime(2, 5).ToString(), "2:05");
}

TEST_F(GameStateTest, TimeControllerIsThePauseSwitch) {
    auto* tc = GameObject::Create("Time")->AddComponent<GameTimeController>();
    tc->Pause();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    tc->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The level time is shown in whole seconds, so 2.5 s reads 0:02.
    RunFor(2.5f);
    EXPECT_EQ(tc->GetLevelTime().ToString(), "0:02");
}

}  // namespace
