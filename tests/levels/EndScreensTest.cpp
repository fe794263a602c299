// The win, lose and pause screens: paying once, saving, the first outcome, the clock, and
// pausing when the window goes to the background.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/BackgroundFileWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Data/Levels/LevelSaveData.h"
#include "game/Data/Levels/LevelScores.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Game/LevelRun/GameOverState.h"
#include "game/Game/LevelRun/GameStateFinish.h"
#include "game/Game/LevelRun/PauseState.h"
#include "levels/LevelFixture.h"

namespace {

using namespace Engine;
using namespace Quorvale;

// Builds a small level hub with its win, lose and pause screens on top of three score levels. A
// test calls Start, then reports outcomes through the hub and reads the screens, the money, the
// clock and the save file.
class EndScreensTest : public LevelTest::LevelFixture {
protected:
    // These pointers are null until Start runs, and a second Start overwrites them with the new
    // objects.
    Game::GameStateFinish* win = nullptr;
    Game::GameOverState* lose = nullptr;
    Game::PauseState* pause = nullptr;
    Data::Levels::SceneLoader* loader = nullptr;
    GameObject *winMenu = nullptr, *loseScreen = nullptr, *pauseScreen = nullptr;
    UI::Button *nextButton = nullptr, *menuButton = nullptr;
    UI::Text* moneyText = nullptr;
    int saves = 0;

    void SetUp() override {
        LevelFixture::SetUp();
        data->upgradeData = std::make_shared<Menu::Upgrades::UpgradeData>();
        data->customiztionData = std::make_shared<Menu::Customization::CustomizationData>();
        // The rewards differ, so the money total tells which level paid. The levels share one
        // scene name, so it is the level index, not the scene, that tells them apart.
        for (int reward : {100, 150, 200}) {
            auto l = std::make_shared<Data::Levels::LevelScores>();
            l->needScores = 50;
            l->reward = reward;
            l->sceneName = "end-screens-level";
            data->levelData->levels.push_back(l);
        }
        (*data->levelData)[0]->opened = true;
        // Scene registrations are static and can outlast a test, so an old entry is removed before
        // the name is registered again. The empty builders let a load finish without any real
        // content.
        SceneManager::UnregisterScene("end-screens-level");
        SceneManager::RegisterScene("end-screens-level", [](Scene&) {});
        SceneManager::UnregisterScene("menu");
        SceneManager::RegisterScene("menu", [](Scene&) {});
    }

    // The hub of level `index` with the three screens; `withSave` puts a SaveData in GameData.
    void Start(int index, bool withSave = true) {
        // A SaveData that is already there is kept, so calling Start twice in a test does not add
        // a second one.
        if (withSave && !data->saveData)
            data->saveData = data->gameObject()->AddComponent<Data::SaveData>();
        data->levelData->SetCurrentLevelIndex(index);
        {
            // The inner block closes the build scope before Tick runs, by which time the
            // references between hub, HUD and screens are set.
            SceneBuildScope scope(*runtime->activeScene());
            auto* go = GameObject::Create("GameState");
            hub = go->AddComponent<Game::GameState>();
            hud = go->AddComponent<LevelTest::CountdownHud>();
            hud->hub = hub;
            hub->hud = hud;
            loader = go->AddComponent<Data::Levels::SceneLoader>();
            winMenu = GameObject::Create("WinMenu");
            // Only the win menu is switched off by hand. The lose screen gets no such call, yet a
            // test below expects it to be hidden after a win.
            winMenu->SetActive(false);
            loseScreen = GameObject::Create("Lose");
            pauseScreen = GameObject::Create("Pause");
            nextButton = GameObject::Create("Next")->AddComponent<UI::Button>();
            menuButton = GameObject::Create("Menu")->AddComponent<UI::Button>();
            moneyText = GameObject::Create("Money")->AddComponent<UI::Text>();
            win = go->AddComponent<Game::GameStateFinish>();
            win->game = hub;
            win->winMenu = winMenu;
            win->nextLevelButton = nextButton;
            win->menuButton = menuButton;
            win->moneyText = moneyText;
            win->sceneLoader = loader;
            lose = go->AddComponent<Game::GameOverState>();
            lose->game = hub;
            lose->gameOverScreen = loseScreen;
            lose->sceneLoader = loader;
            pause = go->AddComponent<Game::PauseState>();
            pause->gamePauseScreen = pauseScreen;
            pause->game = hub;
            pause->sceneLoader = loader;
        }
        Tick();
    }
    int Money() const { return data->moneyData->Money(); }
    // Reads the save back from disk and looks up one level's completed flag. It gives false when
    // the file cannot be read or holds no LevelSaveData; at() throws if the record has fewer
    // levels than asked for. Call FlushAllFileWrites first, since saves are written in the
    // background.
    bool SavedCompleted(int level) {
        std::string bytes;
        if (!ReadWholeFile(Data::SaveData::FullPath(), bytes))
            return false;
        auto decoded = Data::SaveFileFormat::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        for (auto& record : decoded.records) {
            if (auto* levels = dynamic_cast<Data::Levels::LevelSaveData*>(record.get()))
                return levels->completedLevels.at(static_cast<std::size_t>(level)) != 0;
        }
        return false;
    }
};

TEST_F(EndScreensTest, TwoWinsInOneFramePayOnceAndOpenTheNextLevel) {
    Start(0);
    hub->SetScores(60);
    // Both scores pass the goal of 50, so the win is signalled twice. Money must read 100, not
    // 200.
    hub->SetScores(75);  // the goal reported again in the same frame
    EXPECT_EQ(Money(), 100);
    EXPECT_TRUE(winMenu->activeSelf());
    EXPECT_EQ(moneyText->text(), "100");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE((*data->levelData)[0]->completed);
    EXPECT_TRUE((*data->levelData)[1]->opened);
    EXPECT_FALSE((*data->levelData)[1]->completed);
    EXPECT_TRUE(nextButton->gameObject()->activeSelf());
    // Waits for the background writes; without it the file might not exist yet when it is checked.
    Engine::FlushAllFileWrites();
    EXPECT_TRUE(std::filesystem::exists(Data::SaveData::FullPath()));
    EXPECT_TRUE(SavedCompleted(0));
}

TEST_F(EndScreensTest, AWinAfterALossPaysNothingAndALossAfterAWinShowsNothing) {
    Start(0);
    hub->CharDied();
    EXPECT_TRUE(loseScreen->activeSelf());
    hub->LevelFinished();
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(winMenu->activeSelf());
    EXPECT_FALSE((*data->levelData)[0]->completed);

    // The second half needs a hub with no outcome yet. The old one is destroyed and a Tick run
    // before Start builds another.
    Object::Destroy(hub->gameObject());
    Tick();
    Start(0);
    hub->LevelFinished();
    hub->CharDied();
    hub->LevelFinished();
    // The money was still 0 after the lost round, so 100 means that one of the two LevelFinished
    // calls paid.
    EXPECT_EQ(Money(), 100);
    EXPECT_FALSE(loseScreen->activeSelf());
}

TEST_F(EndScreensTest, WinningTheLastLevelHidesTheNextButtonAndOpensNothing) {
    Start(2);
    hub->LevelFinished();
    EXPECT_EQ(Money(), 200);
    EXPECT_FALSE(nextButton->gameObject()->activeSelf());
    // Raising the event directly gets past the hidden button, so the handler itself has to refuse
    // when there is no next level. Moving on to index 3 would leave no current level.
    nextButton->onClick.Raise();
    EXPECT_EQ(data->levelData->CurrentLevelIndex(), 2);
    EXPECT_FALSE(loader->IsLoading());
}

TEST_F(EndScreensTest, WithoutASaveInTheSceneTheOneOfGameDataIsUsed) {
    Start(0, /*withSave=*/true);
    ASSERT_TRUE(data->saveData);
    // Removes any earlier save, so the file found below must come from this win. remove does not
    // fail if there is nothing to delete. The win screen was given no save object by Start, so it
    // has to reach the one in GameData.
    std::filesystem::remove(Data::SaveData::FullPath());
    hub->LevelFinished();
    Engine::FlushAllFileWrites();
    EXPECT_TRUE(std::filesystem::exists(Data::SaveData::FullPath()));
}

TEST_F(EndScreensTest, TheClockStaysStoppedWhileLeavingAndTheNextLevelIsCurrent) {
    Start(0);
    hub->LevelFinished();
    nextButton->onClick.Raise();
    EXPECT_EQ(data->levelData->CurrentLevelIndex(), 1);
    EXPECT_TRUE(loader->IsLoading());
    // Starting the clock here would let the finished level run on while the next one loads.
    EXPECT_EQ(Time::timeScale(), 0);
    // If this click were handled, the index would move on to 2 and a level would be skipped.
    nextButton->onClick.Raise();  // a second click while loading
    EXPECT_EQ(data->levelData->CurrentLevelIndex(), 1);
    Tick(5);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "end-screens-level");
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(EndScreensTest, LosingFocusPausesTheLevelButNotOverItsEnd) {
    // Application keeps its focus state outside the test, so it is reset before the level is built
    // and again at the end.
    Application::Reset();
    Start(0);
    Application::SetFocused(false);
    EXPECT_TRUE(pauseScreen->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // Getting focus back does not resume the level; ContinueGame is what hides the screen and
    // starts the clock.
    Application::SetFocused(true);
    EXPECT_TRUE(pauseScreen->activeSelf());  // the player continues by hand
    pause->ContinueGame();
    EXPECT_EQ(Time::timeScale(), 1);
    hub->CharDied();
    // The level is already lost. A pause screen here would cover the lose screen, and continuing
    // from it would restart the clock of a finished level.
    Application::SetFocused(false);
    EXPECT_FALSE(pauseScreen->activeSelf());
    Application::Reset();
}

}  // namespace
