#pragma once
// A running level hub for the level tests: GameData with a catalogue, the hub with a
// countdown HUD, a police stand-in and a tutorial recorder, built the way a scene is.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/HUDController.h"
#include "game/Game/LevelRun/Tutorial.h"
#include "game/Game/Police/PoliceController.h"
#include "support/TestRuntime.h"

namespace LevelTest {

// Counts down in steps of one game second and reports to the hub, as the HUD does.
class CountdownHud : public Quorvale::Game::HUDController {
public:
    Engine::Ref<Quorvale::Game::GameState> hub;
    Engine::Routine CountDown(float time) override {
        float left = time;
        while (left > 0) {
            co_await Engine::WaitSeconds(1);
            left -= 1;
        }
        if (hub)
            hub->TimeIsUp();
    }
};

class RecordingPolice : public Quorvale::Game::PoliceController {
public:
    int stars = -1;
    void SetStars(int s) override { stars = s; }
};

class RecordingTutorial : public Quorvale::Game::Tutorial {
public:
    int started = 0;
    Engine::Routine StartTutorial() override {
        ++started;
        co_return;
    }
};

struct Outcomes {
    int wins = 0;
    int loses = 0;
};

class LevelFixture : public TestSupport::RuntimeTest {
protected:
    Quorvale::Data::GameData* data = nullptr;
    Quorvale::Game::GameState* hub = nullptr;
    CountdownHud* hud = nullptr;
    RecordingPolice* police = nullptr;
    RecordingTutorial* tutorial = nullptr;
    Outcomes outcomes;

    void SetUp() override {
        RuntimeTest::SetUp();
        Engine::BuildInfo::SetDevelopmentBuildOverride(0);
        Engine::Time::SetTimeScale(1);
        auto* go = Engine::GameObject::Create("GameData");
        data = go->AddComponent<Quorvale::Data::GameData>();
        data->levelData = std::make_shared<Quorvale::Data::Levels::LevelData>();
        data->moneyData = std::make_shared<Quorvale::Data::MoneyData>();
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }

    // Puts `level` in the catalogue as the current one and builds a hub that listens to it.
    void Play(std::shared_ptr<Quorvale::Data::Levels::Level> level) {
        if (level->description.empty())
            level->description = {"levelDescWelcome"};
        data->levelData->levels.push_back(level);
        data->levelData->SetCurrentLevelIndex(data->levelData->Count() - 1);
        {
            Engine::SceneBuildScope scope(*runtime->activeScene());
            auto* go = Engine::GameObject::Create("GameState");
            hub = go->AddComponent<Quorvale::Game::GameState>();
            hud = go->AddComponent<CountdownHud>();
            hud->hub = hub;
            hub->hud = hud;
            police = go->AddComponent<RecordingPolice>();
            hub->police = police;
            tutorial = go->AddComponent<RecordingTutorial>();
            hub->tutorial = tutorial;
        }
        hub->Win.Subscribe(this, [this] { ++outcomes.wins; });
        hub->Lose.Subscribe(this, [this] { ++outcomes.loses; });
        Tick();  // the hub's first frame: the objective starts listening
    }

    // Runs game seconds at normal speed.
    void PlayFor(float seconds) { RunFor(seconds); }
};

}  // namespace LevelTest
