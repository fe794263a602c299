// The tutorial's steps, its hint guard, and the map screen's alignment and guard.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Data/Levels/LevelTutorial.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/Tutorial.h"
#include "game/Game/Map/MapController.h"
#include "game/Game/Player/PlayerActions.h"
#include "levels/LevelFixture.h"

namespace {

using namespace Engine;
using namespace Quorvale::Game;

// Runs the real tutorial against a hub, a message box and virtual buttons, and checks its hint
// guard separately. Each step shows a message that stops the clock, so a test closes the message,
// performs the action asked for and then lets game time pass until the next step. The map test at
// the end uses no fixture, since MapOffset is a static calculation.
class TutorialTest : public LevelTest::LevelFixture {
protected:
    Tutorial* steps = nullptr;
    GameMessage* message = nullptr;
    UI::Button* next = nullptr;
    UI::Text* text = nullptr;
    GameObject* mover = nullptr;
    std::vector<GameObject*> hints;

    // Does the work of Play with a real Tutorial and GameMessage in place of the recorder, and
    // without a HUD or police. It does not subscribe to the hub's events, so the outcomes counters
    // stay untouched.
    void Build() {
        // Press reads the input system through Get, so it has to exist before any button is used.
        InputSystem::Ensure();
        data->levelData->levels.push_back(
            std::make_shared<Quorvale::Data::Levels::LevelTutorial>());
        data->levelData->levels.back()->description = {"levelDescTutorial"};
        SceneBuildScope scope(*runtime->activeScene());
        auto* go = GameObject::Create("GameState");
        hub = go->AddComponent<GameState>();
        message = go->AddComponent<GameMessage>();
        GameObject* box = GameObject::Create("Box");
        message->messageObject = box;
        text = box->AddComponent<UI::Text>();
        message->messageText = text;
        message->closeButton = GameObject::Create("Ok")->AddComponent<UI::Button>();
        hub->gameMessage = message;
        steps = go->AddComponent<Tutorial>();
        steps->message = message;
        steps->moveJoystickStr = "move";
        steps->attackStr = "attack";
        steps->jumpStr = "jump";
        steps->lifeStr = "life";
        steps->moneyStr = "money";
        steps->upgradeStr = "upgrade";
        steps->mapStr = "map";
        steps->scoreStr = "score";
        // One hint for each of the eight steps; step n belongs to hints[n - 1], as step 3 and
        // hints[2] show below.
        for (int i = 0; i < 8; ++i) {
            hints.push_back(GameObject::Create("Hint" + std::to_string(i)));
            steps->setActiveGestures.emplace_back(hints.back());
        }
        mover = GameObject::Create("Drag");
        steps->joystickDragGesture = mover->transform();
        next = GameObject::Create("Next")->AddComponent<UI::Button>();
        steps->nextStepButton = next;
        hub->tutorial = steps;
    }
    void CloseMessage() {
        message->closeButton->onClick.Raise();
        Tick(2);
    }
    // Press and release each get a frame of their own, so the game can see the button held before
    // it is let go.
    void Press(const char* button) {
        auto& state = InputSystem::Get()->State();
        state.PressVirtualButton(button, this);
        Tick();
        state.ReleaseVirtualButton(button, this);
        Tick();
    }
};

TEST_F(TutorialTest, EightStepsFromTheJoystickToTheScoreEndInAWin) {
    Build();
    Tick();  // the start message
    CloseMessage();
    RunFor(1.1f);  // one game second
    EXPECT_EQ(steps->Step(), 1);
    EXPECT_EQ(text->text(), "move");
    EXPECT_EQ(Time::timeScale(), 0);
    CloseMessage();
    // Back and forth: the travel counts, 15 + 15 passes 25.
    mover->transform()->SetPosition({15, 0, 0});
    Tick();
    // The first 15 units are short of 25. The way back adds 15 more, and 30 is enough although the
    // mover ends where it began.
    EXPECT_EQ(steps->WaitingFor(), Tutorial::Waiting::Move);
    mover->transform()->SetPosition({0, 0, 0});
    Tick();
    RunFor(1.1f);
    EXPECT_EQ(steps->Step(), 2);
    CloseMessage();
    Press(PlayerActions::kJump);  // not what the attack step asks for
    RunFor(1.1f);
    EXPECT_EQ(steps->Step(), 2);
    Press(PlayerActions::kAttack);
    RunFor(1.1f);
    EXPECT_EQ(steps->Step(), 3);
    CloseMessage();
    Press(PlayerActions::kJump);
    RunFor(1.1f);
    // Steps 4 to 7 wait for the next button, which is visible during the step and hidden by the
    // click itself, before any frame passes.
    for (int step = 4; step <= 7; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(steps->Step(), step);
        EXPECT_TRUE(next->gameObject()->activeSelf());
        CloseMessage();
        next->onClick.Raise();
        EXPECT_FALSE(next->gameObject()->activeSelf());
        RunFor(0.4f);
    }
    EXPECT_EQ(steps->Step(), 8);
    EXPECT_EQ(steps->WaitingFor(), Tutorial::Waiting::Score);
    CloseMessage();
    int wins = 0;
    // Build leaves the hub's events alone, so this test counts the wins itself.
    hub->Win.Subscribe(this, [&wins] { ++wins; });
    hub->SetScores(150);  // from 0: 150 is not more than 150
    RunFor(1.5f);
    EXPECT_EQ(wins, 0);
    // The score has to rise by more than 150, so 151 is the first value that wins.
    hub->SetScores(151);
    RunFor(1.5f);
    EXPECT_EQ(wins, 1);
}

TEST_F(TutorialTest, AHintOutsideTheStepsHidesThemAllAndLogs) {
    Build();
    steps->SetActiveAndInactiveElements(3, false);
    EXPECT_TRUE(hints[2]->activeSelf());
    // Valid steps run from 1 to 8, so 0 and 9 are the nearest misses. The first bad value arrives
    // while hint 3 is showing, which proves that the hints are really switched off.
    for (int bad : {0, 9, -4}) {
        LogCapture logs;
        steps->SetActiveAndInactiveElements(bad, false);
        EXPECT_TRUE(logs.Contains("no hint for step"));
        for (GameObject* h : hints)
            EXPECT_FALSE(h->activeSelf());
    }
}

TEST(MapTest, ThePlayersPointOfViewComesToTheMapsViewAndAZeroSizeMapStaysPut) {
    Vector2 offset;
    // The point lies halfway across both camera sides, 640 of 1280 and 360 of 720, which gives
    // -500 and 250. The origin further down gives 0 and 500, so both offsets fall as the point
    // moves away from it.
    ASSERT_TRUE(MapController::MapOffset({640, 360}, {1280, 720}, {2000, 1000}, offset));
    EXPECT_FLOAT_EQ(offset.x, -2000.0f / 4);
    EXPECT_FLOAT_EQ(offset.y, 1000.0f / 4);
    ASSERT_TRUE(MapController::MapOffset({0, 0}, {1280, 720}, {2000, 1000}, offset));
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_FLOAT_EQ(offset.y, 500);
    // A zero camera width, an empty map and a zero camera height are each refused, and the output
    // argument keeps its old value of 7 and 8.
    for (auto [camera, content] : {std::pair<Vector2, Vector2>{{0, 720}, {2000, 1000}},
                                   {{1280, 720}, {0, 0}},
                                   {{1280, 0}, {2000, 1000}}}) {
        LogCapture logs;
        Vector2 kept{7, 8};
        EXPECT_FALSE(MapController::MapOffset({10, 10}, camera, content, kept));
        EXPECT_EQ(kept, Vector2(7, 8));
        EXPECT_TRUE(logs.Contains("no size"));
    }
}

}  // namespace
