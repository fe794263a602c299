// Menu navigation: the order screens open and close in, the history and the back button.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/Menu/BackButtonNavigationElement.h"
#include "game/Menu/NavigationController.h"
#include "support/TestRuntime.h"

namespace {

using namespace Engine;
using namespace Quorvale::Menu;

// Builds small menus from navigation elements and records their open and close events in the order
// they arrive. A test creates its elements and buttons first and then calls StartMenu, whose
// controller opens the start element. The history is reached through static calls on
// NavigationController, so it is shared by the whole menu and has to be emptied when a scene ends.
class NavigationTest : public TestSupport::RuntimeTest {
protected:
    std::vector<std::string> events;
    NavigationController* controller = nullptr;

    // Makes an element with its own hidden window and logs its events under the given name. The
    // fullScreen flag also decides whether the element enters the history: a window that leaves
    // the others open stays out of it. T allows the variant with a back button.
    template <class T = NavigationElement>
    T* Element(const std::string& name, bool fullScreen) {
        auto* e = GameObject::Create(name)->AddComponent<T>();
        GameObject* window = GameObject::Create(name + "Window");
        window->SetActive(false);
        e->element = window;
        e->closeAllOtherWindows = fullScreen;
        e->ElementOpened.Subscribe(
            this, [this, name] { events.push_back("open " + name); }, 1);
        e->ElementClosed.Subscribe(
            this, [this, name] { events.push_back("close " + name); }, 2);
        return e;
    }
    UI::Button* OpenButton(NavigationElement* e) {
        auto* b = GameObject::Create("Open")->AddComponent<UI::Button>();
        e->openButtons.emplace_back(b);
        return b;
    }
    // The controller gets its own build scope, so startElement is set before it runs; the start
    // screen is open on return, without a Tick.
    void StartMenu(NavigationElement* start) {
        SceneBuildScope scope(*runtime->activeScene());
        controller = GameObject::Create("Navigation")->AddComponent<NavigationController>();
        controller->startElement = start;
    }
};

TEST_F(NavigationTest, BackGoesThroughTheScreensInReverseAndStopsAtTheStart) {
    NavigationElement* s = nullptr;
    BackButtonNavigationElement *b = nullptr, *c = nullptr;
    UI::Button *openB = nullptr, *openC = nullptr, *back = nullptr;
    {
        SceneBuildScope scope(*runtime->activeScene());
        s = Element("S", true);
        b = Element<BackButtonNavigationElement>("B", true);
        c = Element<BackButtonNavigationElement>("C", true);
        openB = OpenButton(b);
        openC = OpenButton(c);
        back = GameObject::Create("Back")->AddComponent<UI::Button>();
        // Both screens share one back button, yet a press may go back only one step: from C to B,
        // and not straight on to S.
        b->backButton = back;
        c->backButton = back;
    }
    StartMenu(s);
    EXPECT_TRUE(s->IsOpen());
    openB->onClick.Raise();
    openC->onClick.Raise();
    EXPECT_TRUE(c->IsOpen());
    EXPECT_FALSE(b->IsOpen());
    // The history now holds S, B and C; two presses of back reduce it to S alone.
    EXPECT_EQ(NavigationController::History().size(), 3u);
    back->onClick.Raise();
    EXPECT_TRUE(b->IsOpen());
    EXPECT_FALSE(c->IsOpen());
    back->onClick.Raise();
    EXPECT_TRUE(s->IsOpen());
    EXPECT_EQ(NavigationController::History(), std::vector<NavigationElement*>{s});
    // One screen in the history: back does nothing.
    events.clear();
    EXPECT_FALSE(NavigationController::GoBack());
    EXPECT_EQ(NavigationController::BackMenuElement(), nullptr);
    EXPECT_TRUE(s->IsOpen());
    EXPECT_TRUE(events.empty());
}

TEST_F(NavigationTest, OpeningAScreenClosesTheOldOneFirstAndItsSubWindowsBeforeItsEvent) {
    NavigationElement *s = nullptr, *b = nullptr, *sub = nullptr;
    {
        SceneBuildScope scope(*runtime->activeScene());
        s = Element("S", true);
        b = Element("B", true);
        sub = Element("Sub", false);
        b->otherNavigationElementsToOpen.emplace_back(sub);
    }
    StartMenu(s);
    // Clearing drops the events of the start screen, so the list below holds only what Open
    // causes.
    events.clear();
    b->Open();
    // B reports last, so a listener to its event finds the old screen closed and the sub-window
    // already open.
    EXPECT_EQ(events, (std::vector<std::string>{"close S", "open Sub", "open B"}));
    // A sub-window opens over the screen and stays out of the history.
    events.clear();
    sub->Close();
    sub->Open();
    EXPECT_TRUE(b->IsOpen());
    EXPECT_EQ(NavigationController::History().size(), 2u);
    // The open button of the current screen: the same history, the events again.
    events.clear();
    b->Open();
    // B is already the latest entry, so opening it again adds none and the history stays at S and
    // B.
    EXPECT_EQ(NavigationController::History().size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"close B", "close Sub", "open Sub", "open B"}));
}

// The static history outlives the scene, so entries left in it would point at destroyed elements.
TEST_F(NavigationTest, TheHistoryDropsTheScreensOfAnEndedScene) {
    NavigationElement *s = nullptr, *b = nullptr;
    {
        SceneBuildScope scope(*runtime->activeScene());
        s = Element("S", true);
        b = Element("B", true);
    }
    StartMenu(s);
    b->Open();
    ASSERT_EQ(NavigationController::History().size(), 2u);
    SceneManager::UnregisterScene("navigation-elsewhere");
    SceneManager::RegisterScene("navigation-elsewhere", [](Scene&) {});
    SceneManager::LoadScene("navigation-elsewhere");
    // These frames let the new scene take over and the old elements leave the history.
    Tick(2);
    EXPECT_TRUE(NavigationController::History().empty());
    EXPECT_FALSE(NavigationController::GoBack());
    NavigationController::CloseAllNavigationElements();  // nothing left to close, no crash
}

}  // namespace
