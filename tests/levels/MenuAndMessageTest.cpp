// The level menu's buttons and the message box's chain of start messages.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Data/Levels/LevelController.h"
#include "game/Data/Levels/LevelScores.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "levels/LevelFixture.h"

namespace {

using namespace Engine;
using namespace Quorvale;

// Checks two pieces of UI by raising button clicks and reading back the visible state. The menu
// test ties opened levels to usable buttons and to the level index chosen before a load, and the
// message test walks through a chain of texts while the clock stands still. Both wire their
// components inside a SceneBuildScope, so the references are in place before the components run.
class MenuAndMessageTest : public LevelTest::LevelFixture {};

TEST_F(MenuAndMessageTest, OnlyOpenedLevelsCanBeStartedAndSpareButtonsFade) {
    // Ten levels face twelve buttons, which leaves buttons 10 and 11 without a level.
    for (int i = 0; i < 10; ++i) {
        auto l = std::make_shared<Data::Levels::LevelScores>();
        l->sceneName = "menu-test-level";
        data->levelData->levels.push_back(l);
    }
    (*data->levelData)[0]->opened = true;
    (*data->levelData)[4]->opened = true;
    (*data->levelData)[3]->completed = true;  // completed alone opens nothing
    SceneManager::UnregisterScene("menu-test-level");
    SceneManager::RegisterScene("menu-test-level", [](Scene& s) {
        s.AddLoadStep(1, [](Scene&) {});
        s.AddLoadStep(1, [](Scene&) {});
    });
    std::vector<UI::Button*> buttons;
    Data::Levels::LevelController* menu = nullptr;
    {
        SceneBuildScope scope(*runtime->activeScene());
        menu = GameObject::Create("Levels")->AddComponent<Data::Levels::LevelController>();
        menu->sceneLoader = GameObject::Create("Loader")->AddComponent<Data::Levels::SceneLoader>();
        for (int i = 0; i < 12; ++i) {
            GameObject* go = GameObject::Create("Level" + std::to_string(i));
            // Red images and black captions make sure that the white expected below was written by
            // the menu.
            go->AddComponent<UI::Image>()->color = Color(1, 0, 0, 1);
            buttons.push_back(go->AddComponent<UI::Button>());
            GameObject* caption = GameObject::Create("Caption");
            caption->transform()->SetParent(go->transform(), false);
            caption->AddComponent<UI::Text>()->color = Color(0, 0, 0, 1);
            // The position in this list decides which level a button starts, so the buttons must
            // be added in catalogue order.
            menu->startLevelButtons.emplace_back(buttons.back());
        }
    }
    Tick();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->interactable(), i == 0 || i == 4);
        // Fading depends on whether a level exists, not on whether it is opened: button 1 cannot
        // be pressed but keeps alpha 1, while button 10 drops to 0.5.
        const float alpha = i < 10 ? 1.0f : 0.5f;
        EXPECT_EQ(buttons[i]->GetComponent<UI::Image>()->color, Color(1, 1, 1, alpha));
        EXPECT_EQ(buttons[i]->GetComponentInChildren<UI::Text>()->color, Color(1, 1, 1, alpha));
    }
    buttons[4]->onClick.Raise();
    EXPECT_EQ(data->levelData->CurrentLevelIndex(), 4);
    EXPECT_TRUE(menu->sceneLoader->IsLoading());
    buttons[0]->onClick.Raise();  // a second click while the first level loads
    // Level 0 is open as well, so only the load in progress keeps its click from changing the
    // index.
    EXPECT_EQ(data->levelData->CurrentLevelIndex(), 4);
}

TEST_F(MenuAndMessageTest, ThreeMessagesAdvanceTwiceAndTheThirdPressClosesAndResumes) {
    Game::GameMessage* box = nullptr;
    UI::Text* text = nullptr;
    UI::Button *ok = nullptr, *tap = nullptr;
    GameObject* panel = GameObject::Create("Panel");
    // The panel starts hidden, so seeing it active later proves that the box showed it.
    panel->SetActive(false);
    {
        SceneBuildScope scope(*runtime->activeScene());
        box = GameObject::Create("Message")->AddComponent<Game::GameMessage>();
        box->messageObject = panel;
        text = GameObject::Create("Text")->AddComponent<UI::Text>();
        box->messageText = text;
        ok = GameObject::Create("Ok")->AddComponent<UI::Button>();
        tap = GameObject::Create("Tap")->AddComponent<UI::Button>();
        box->closeButton = ok;
        box->closeButton2 = tap;
    }
    int shown = 0;
    box->MessageShown.Subscribe(this, [&shown] { ++shown; });
    // The last argument is the index of the first line to show: 0 begins with "one", while 3 on
    // the one-line list further down is out of range.
    box->ShowSequenceWithPause({"one", "two", "three"}, "", 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text(), "one");
    EXPECT_EQ(Time::timeScale(), 0);
    ok->onClick.Raise();
    EXPECT_EQ(text->text(), "two");
    tap->onClick.Raise();  // either button advances
    EXPECT_EQ(text->text(), "three");
    // Passing frames must not end the chain; the third text waits for its own press.
    Tick(2);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Time::timeScale(), 0);
    ok->onClick.Raise();
    Tick(2);
    // The event is raised once for the whole chain, after the last press, and not once for each
    // text.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    // An index outside the lines shows nothing.
    LogCapture logs;
    box->ShowSequenceWithPause({"one"}, "", 3);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(logs.Contains("outside"));
}

}  // namespace
