// A catalogue level's own scene, built as the game builds it: the run's HUD, the combo
// counter and the outcome of the pig's death.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/LevelRun/LevelRunHud.h"
#include "content/Levels/LevelSession.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Data/Levels/Level.h"
#include "game/Game/LevelRun/GUIComboCounter.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/HUDController.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Sound/SoundController.h"
#include "support/TestRuntime.h"

namespace {

using namespace Engine;
using Quorvale::Game::GameState;

// Loads a catalogue level as a full scene, then plays on the hub that the scene itself built and
// checks scores, HUD text and outcome. StartLevel has to run first in a test, because it fills the
// shared hub pointer and clears the start messages that hold the clock.
constexpr int kScoresLevel = 1;  // the first city level: reach a score

class LevelSceneTest : public TestSupport::RuntimeTest {
protected:
    GameState* hub = nullptr;

    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetSettings();
        Content::RegisterAll();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }
    // Starts level `index` in its scene and closes the start messages.
    void StartLevel(int index) {
        // The ASSERT macros need a function that returns void, so the hub is handed to the test
        // through the member and not as a result.
        std::string scene, error;
        ASSERT_TRUE(Content::Levels::PrepareLevel(index, scene, error)) << error;
        SceneManager::LoadScene(scene);
        Tick(2);
        hub = GameState::instance();
        ASSERT_NE(hub, nullptr);
        // At most ten messages are closed, so one that never goes away ends in the clock check
        // below and not in an endless loop.
        for (int i = 0; i < 10; ++i) {
            auto* message = FindObjectOfType<Quorvale::Game::GameMessage>();
            if (!message || !message->IsShowing())
                break;
            message->closeButton->onClick.Raise();
            Tick();
        }
        // A showing message stops the clock, so a time scale above zero proves that none still
        // holds the level.
        ASSERT_GT(Time::timeScale(), 0.0f) << "a start message stays up";
    }
};

TEST_F(LevelSceneTest, TheRealHudAndComboCounterCountEachScoreOnce) {
    StartLevel(kScoresLevel);
    const auto huds = FindObjectsOfType<Quorvale::Game::HUDController>();
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(hub->hud.get(), huds[0]);
    ASSERT_EQ(FindObjectsOfType<Quorvale::Game::GUIComboCounter>().size(), 1u);
    EXPECT_NE(FindObjectOfType<Quorvale::Sound::SoundController>(), nullptr);

    const int before = hub->Scores();
    hub->AddScores(40);
    // Running past the combo cooldown gives the counter time to finish its combo; a second count
    // of the same 40 points would show here.
    RunFor(Content::LevelRun::kComboCooldown + 1.5f);
    EXPECT_EQ(hub->Scores(), before + 40);
    EXPECT_EQ(Content::Levels::LevelOutcome(), "running");

    // The objective line is the level's own progress line.
    Quorvale::Data::Levels::Level* level = hub->CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(huds[0]->levelStateText);
    EXPECT_EQ(huds[0]->levelStateText->text(), level->GetLevelInfo());
    EXPECT_NE(level->GetLevelInfo().find("40"), std::string::npos) << level->GetLevelInfo();
}

TEST_F(LevelSceneTest, ThePigsDeathLosesTheLevel) {
    StartLevel(kScoresLevel);
    auto* stats = FindObjectOfType<Quorvale::Game::CharacterStats>();
    ASSERT_NE(stats, nullptr);
    // Nothing calls the hub directly: the death has to travel from the stats to the outcome within
    // three frames.
    stats->SetHealth(0);
    Tick(3);
    EXPECT_EQ(Content::Levels::LevelOutcome(), "lost");
}

}  // namespace
