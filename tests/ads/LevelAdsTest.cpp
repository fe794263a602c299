// The ads of a catalogue level's own scene, as the level kit wires them: the ad break before
// the run's interstitial (frozen and silent, then everything as it was), and the win screen's
// rewarded video, which pays the reward once more only for a video watched to the end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "content/Content.h"
#include "content/Levels/LevelRunKit.h"
#include "content/Levels/LevelSession.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/BackgroundFileWriter.h"
#include "engine/physics/Physics.h"
#include "game/Ad/AdBreakScreen.h"
#include "game/Ad/AdScript.h"
#include "game/Ad/AdStats.h"
#include "game/Ad/MobileAdService.h"
#include "game/Ad/RewardVideoButton.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/GameStateFinish.h"
#include "ui/UiFixture.h"

namespace {

using namespace Engine;
using namespace Quorvale;

constexpr int kScoresLevel = 1;  // the first city level

class LevelAdsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Physics::ResetSettings();
        BuildInfo::SetDevelopmentBuildOverride(0);
        Ad::AdStats::Reset();
        AudioListener::SetVolume(1);
        Content::RegisterAll();
    }
    void TearDown() override {
        Ad::SetAdScript(Ad::AdScript::Player);
        AudioListener::SetVolume(1);
        Time::SetTimeScale(1);
        UiTest::TearDown();
    }

    // From the menu (where the ad services start) into the level's scene; closes the start
    // messages and lets the ads load.
    void StartLevel(Ad::AdScript script) {
        Ad::SetAdScript(script);
        SceneManager::LoadScene("menu");
        RunFor(3);
        std::string scene, error;
        ASSERT_TRUE(Content::Levels::PrepareLevel(kScoresLevel, scene, error)) << error;
        SceneManager::LoadScene(scene);
        Tick(2);
        hub = Game::GameState::instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->adBreak);
        breakAtStart = hub->adBreak->Counting();
        RunFor(5);  // the break and the scripted look at the interstitial, in real time
        for (int i = 0; i < 10; ++i) {
            auto* message = FindObjectOfType<Game::GameMessage>();
            if (!message || !message->IsShowing())
                break;
            message->closeButton->onClick.Raise();
            Tick();
        }
        RunFor(1);
        ASSERT_EQ(Time::timeScale(), 1.0f) << "a start screen stays up";
        auto* service = Ad::MobileAdService::Instance();
        ASSERT_NE(service, nullptr);
        ASSERT_TRUE(service->InterstitialLoaded());
    }
    void Press(UI::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject()->activeInHierarchy());
        const Render::Rect r = b->GetComponent<UI::RectTransform>()->ScreenRect();
        Tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    int SavedGold() const {
        Engine::FlushAllFileWrites();  // saves land in the background
        std::ifstream in(Data::SaveData::FullPath(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto file = Data::SaveFileFormat::Decode(bytes);
        return file.ok() ? dynamic_cast<Data::MoneySaveData&>(*file.records[3]).gold : -1;
    }
    int Money() const { return Data::GameData::Instance()->moneyData->Money(); }

    Game::GameState* hub = nullptr;
    bool breakAtStart = false;
};

TEST_F(LevelAdsTest, TheBreakFreezesTheInterstitialMutesAndBothAreRestored) {
    StartLevel(Ad::AdScript::Watch);
    // The run began with the break and the interstitial.
    EXPECT_TRUE(breakAtStart);
    EXPECT_EQ(Ad::AdStats::breaks, 1);
    EXPECT_EQ(Ad::AdStats::interstitials, 1);
    Ad::AdBreakScreen* adBreak = hub->adBreak.get();
    EXPECT_EQ(FindObjectsOfType<Ad::AdBreakScreen>().size(), 1u);
    ASSERT_TRUE(adBreak->window);
    EXPECT_FALSE(adBreak->window->activeSelf());

    // Once more over the running game: frozen, silent, then as before.
    hub->ShowInterstitialMobileAd();
    Tick();
    EXPECT_TRUE(adBreak->window->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Ad::AdStats::breaks, 2);
    RunFor(2.5f);
    EXPECT_TRUE(adBreak->Counting()) << "the dots count 2.7 s of real time";
    RunFor(0.4f);
    EXPECT_FALSE(adBreak->window->activeSelf());
    EXPECT_EQ(Ad::AdStats::interstitials, 2);
    EXPECT_EQ(Time::timeScale(), 0.0f);        // the interstitial holds the game
    EXPECT_EQ(AudioListener::volume(), 0.0f);  // and silences it
    RunFor(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(LevelAdsTest, WinScreenVideoPaysTheRewardAgainOnlyWhenWatched) {
    StartLevel(Ad::AdScript::Skip);
    auto* win = FindObjectOfType<Game::GameStateFinish>();
    ASSERT_NE(win, nullptr);
    const int reward = Data::GameData::Instance()->levelData->CurrentLevel()->reward;
    ASSERT_GT(reward, 0);
    const int before = Money();
    hub->LevelFinished();
    Tick();
    ASSERT_TRUE(win->Shown());
    EXPECT_EQ(Money(), before + reward);

    GameObject* go = nullptr;
    for (auto* b : FindObjectsOfType<Ad::RewardVideoButton>())
        if (b->gameObject()->name() == Content::Levels::kDoubleRewardButtonName)
            go = b->gameObject();
    ASSERT_NE(go, nullptr) << "no double-reward button on the win screen";
    auto* button = go->GetComponent<UI::Button>();
    RunFor(1);
    ASSERT_TRUE(button->interactable());

    // A skipped video closes without paying; the button stays for another try.
    Press(button);
    RunFor(3);
    EXPECT_EQ(Ad::AdStats::rewarded, 1);
    EXPECT_EQ(Money(), before + reward);
    EXPECT_EQ(SavedGold(), before + reward);
    EXPECT_TRUE(go->activeInHierarchy());

    // A watched one pays once, saves, and the button goes.
    Ad::SetAdScript(Ad::AdScript::Watch);
    RunFor(2);  // the next video loads
    ASSERT_TRUE(button->interactable());
    Press(button);
    RunFor(7);
    EXPECT_EQ(Ad::AdStats::rewarded, 2);
    EXPECT_EQ(Money(), before + 2 * reward);
    EXPECT_EQ(SavedGold(), before + 2 * reward);
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(win->moneyText->text(), std::to_string(2 * reward));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the win screen keeps the game stopped";
}

}  // namespace
