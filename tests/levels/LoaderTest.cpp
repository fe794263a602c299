// The scene loader and the start points of a game scene.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/Data/Levels/LevelScores.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Data/Levels/StartLevelPositions.h"
#include "levels/LevelFixture.h"

namespace {

using namespace Engine;
using Quorvale::Data::Levels::SceneLoader;
using Quorvale::Data::Levels::StartLevelPositions;

// Drives a SceneLoader against a small registered scene, and StartLevelPositions against the
// current level index. SetUp builds the loader, its hidden loading screen and its progress bar,
// and registers the target scene that the loading tests share. The members are Refs because a
// finished load ends the old scene and its objects with it, so they are tested before use.
class LoaderTest : public LevelTest::LevelFixture {
protected:
    Ref<SceneLoader> loader;
    Ref<GameObject> screen;
    Ref<UI::Image> bar;

    void SetUp() override {
        LevelFixture::SetUp();
        // A scene that takes a few frames to load.
        SceneManager::UnregisterScene("loader-target");
        // The name is unregistered first, so each test registers the target afresh. The added load
        // steps leave frames in which progress can be sampled.
        SceneManager::RegisterScene("loader-target", [](Scene& s) {
            GameObject::Create("Thing", &s);
            for (int i = 0; i < 4; ++i)
                s.AddLoadStep(1, [](Scene&) {});
        });
        auto* go = GameObject::Create("Loader");
        loader = go->AddComponent<SceneLoader>();
        screen = GameObject::Create("Loading");
        screen->SetActive(false);
        bar = GameObject::Create("Bar")->AddComponent<UI::Image>();
        loader->loading = screen.get();
        loader->loadingProgress = bar.get();
    }
};

TEST_F(LoaderTest, ShowsTheProgressAndRestartsTheClockOnlyOnceTheSceneIsActive) {
    Time::SetTimeScale(0);  // a stopped level being left
    ASSERT_TRUE(loader->Load("loader-target"));
    EXPECT_TRUE(screen->activeSelf());
    std::vector<float> fills;
    // The bar of a loading screen that is kept across the load.
    SceneManager::DontDestroyOnLoad(bar->gameObject());
    int frames = 0;
    // The limit of 30 frames turns a load that never ends into a failed assertion below.
    while (SceneManager::GetActiveScene()->name() != "loader-target" && frames++ < 30) {
        EXPECT_EQ(Time::timeScale(), 0) << "frame " << frames;
        Tick();
        // The value -1 stands for a lost bar; after a real sample it would break the rising order
        // checked below.
        if (loader)  // the loader ends with its scene
            fills.push_back(bar ? bar->fillAmount() : -1);
    }
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "loader-target");
    EXPECT_EQ(Time::timeScale(), 1);
    // With fewer than two samples the loop below would compare nothing and pass.
    ASSERT_GE(fills.size(), 2u);
    for (std::size_t i = 1; i < fills.size(); ++i)
        EXPECT_GE(fills[i], fills[i - 1]);
}

TEST_F(LoaderTest, ASecondRequestWhileLoadingStartsNothing) {
    ASSERT_TRUE(loader->Load("loader-target"));
    // Capturing starts after the first request, so the message found can only come from the
    // second.
    LogCapture logs;
    EXPECT_FALSE(loader->Load("loader-target"));
    EXPECT_TRUE(logs.Contains("loading already"));
    Tick(30);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "loader-target");
}

TEST_F(LoaderTest, AnUnknownSceneHidesTheLoadingScreenAndLogs) {
    // The screen is switched on by hand, so finding it off afterwards shows that the failed
    // request hid it.
    screen->SetActive(true);
    LogCapture logs;
    EXPECT_FALSE(loader->Load("no-such-scene"));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(logs.Contains("no scene named 'no-such-scene'"));
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_TRUE(loader->Load("loader-target"));  // the loader is still usable
}

TEST_F(LoaderTest, ThePlayerStartsAtTheCurrentLevelsPointOrKeepsItsPlace) {
    for (int i = 0; i < 3; ++i)
        data->levelData->levels.push_back(std::make_shared<Quorvale::Data::Levels::LevelScores>());
    // Level 1 has a start point, level 2 has a null entry, and 5 lies past the end of both
    // three-item lists. Only the first may move the pig.
    struct Case {
        int level;
        bool moved;
    } cases[] = {{1, true}, {2, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        data->levelData->SetCurrentLevelIndex(c.level);
        LogCapture logs;
        GameObject* pig = GameObject::Create("Pig");
        pig->transform()->SetPosition({1, 2, 3});
        GameObject* a = GameObject::Create("Start0");
        GameObject* b = GameObject::Create("Start1");
        b->transform()->SetPosition({10, 0, -4});
        // The point starts inactive, so finding it active below shows that the component switched
        // it on.
        b->SetActive(false);
        {
            // The references are filled in before the scope closes, and the checks follow without
            // a Tick, so the pig has to be placed by then.
            SceneBuildScope scope(*runtime->activeScene());
            auto* starts = GameObject::Create("Starts")->AddComponent<StartLevelPositions>();
            starts->playerTransform = pig->transform();
            starts->startPosition = {a->transform(), b->transform(), nullptr};
        }
        if (c.moved) {
            EXPECT_EQ(pig->transform()->position(), Vector3(10, 0, -4));
            EXPECT_TRUE(b->activeSelf());
        } else {
            EXPECT_EQ(pig->transform()->position(), Vector3(1, 2, 3));
            EXPECT_TRUE(logs.Contains("keeps its place"));
        }
    }
}

}  // namespace
