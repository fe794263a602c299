/*
 * Checks which element receives a pointer event and in what order events arrive. Tests drive
 * touches through the fixture's Down, Move, Up and Tap, or write the mouse state directly and run
 * a frame. Results are seen through click counters, through callbacks, or through Recorder
 * components that append "name.event" strings to one shared log. Comparing the whole log checks
 * the order and also that no extra event was sent.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventTrigger.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Records every pointer event it receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned. It must be set before the first event arrives, because Add uses it without a
    // check; Rec does this right after adding the component.
    std::vector<std::string>* log = nullptr;
    void Add(const char* what) { log->push_back(name() + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
};

// Adds nothing to the base fixture and only groups the button tests under their own suite name.
class ButtonClicks : public UiTest {};

TEST_F(ButtonClicks, PressAndReleaseOnTheButtonClicksOnce) {
    auto* b = ButtonAt("ok", 100, 100, 200, 80);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Tick();
    Tap(150, 120);
    EXPECT_EQ(clicks, 1);
    Down(150, 120);
    // The pressed state belongs to the press, not to the click: it is set while the pointer is
    // down and cleared by a release anywhere, even where no click results.
    EXPECT_TRUE(b->IsPressed());
    Up(600, 600);  // released elsewhere: no click
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsPressed());
    Down(600, 600);  // pressed elsewhere, released on the button: no click
    Up(150, 120);
    EXPECT_EQ(clicks, 1);
    // The button covers x from 100, so 99 misses it by one pixel.
    Tap(99, 120);  // just outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, NotInteractableNeverClicksAndStillCoversWhatIsBelow) {
    auto* below = ButtonAt("below", 0, 0, 400, 400);
    auto* top = ButtonAt("top", 100, 100, 100, 100);
    int belowClicks = 0, topClicks = 0;
    below->onClick.AddListener([&] { ++belowClicks; });
    top->onClick.AddListener([&] { ++topClicks; });
    Tick();
    // (150, 150) lies inside both buttons, while (300, 300) further down lies only inside the
    // lower one.
    Tap(150, 150);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(belowClicks, 0) << "only the topmost element gets the click";
    // Turning a button off stops its clicks but not its hits. If it dropped out of hit testing,
    // the tap would fall through and belowClicks would become 1.
    top->SetInteractable(false);
    Tap(150, 150);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(top->targetGraphic->tint, top->colors.disabled);
    top->SetInteractable(true);
    Tap(150, 150);
    EXPECT_EQ(topClicks, 2);
    Tap(300, 300);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(ButtonClicks, HiddenDisabledOrPassThroughElementsAreNotHit) {
    auto* below = ButtonAt("below", 0, 0, 400, 400);
    auto* top = ButtonAt("top", 0, 0, 400, 400);
    int belowClicks = 0, topClicks = 0;
    below->onClick.AddListener([&] { ++belowClicks; });
    top->onClick.AddListener([&] { ++topClicks; });
    Tick();
    // Both buttons cover the same area, so a tap reaches the lower one only if the upper one is
    // left out of the hit test. Each step undoes the previous switch before using the next, so the
    // inactive object, the disabled image and the cleared raycastTarget are each tested alone.
    top->gameObject()->SetActive(false);
    Tap(10, 10);
    EXPECT_EQ(belowClicks, 1);
    top->gameObject()->SetActive(true);
    top->GetComponent<Image>()->SetEnabled(false);  // not drawn: not hit
    Tap(10, 10);
    EXPECT_EQ(belowClicks, 2);
    top->GetComponent<Image>()->SetEnabled(true);
    top->GetComponent<Image>()->raycastTarget = false;
    Tap(10, 10);
    EXPECT_EQ(belowClicks, 3);
    EXPECT_EQ(topClicks, 0);
    // With the whole canvas inactive neither button can be hit, so the count stays at 3.
    canvasObject->SetActive(false);
    Tap(10, 10);
    EXPECT_EQ(belowClicks, 3);
}

TEST_F(ButtonClicks, ListenersRunInOrderAndCanBeRemoved) {
    auto* b = ButtonAt("b", 0, 0, 100, 100);
    std::vector<int> order;
    b->onClick.AddListener([&] { order.push_back(1); });
    b->onClick.AddListener([&] { order.push_back(2); });
    Tick();
    Tap(50, 50);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { order.push_back(3); });
    Tap(50, 50);
    // The vector is not cleared between taps, so it still starts with 1, 2 from the first one. Had
    // the removal failed, the second tap would have added 1, 2, 3 instead of just 3.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ButtonClicks, ClickOnATextLabelReachesItsButton) {
    auto* b = ButtonAt("b", 0, 0, 200, 100);
    auto* label = Element("label", 0, 0, 200, 100, b->gameObject());
    label->gameObject()->AddComponent<Text>()->raycastTarget = true;
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Tick();
    // The label is what the ray hits, as it is drawn over the button. The click still counts
    // because it is passed up to the nearest parent that handles it.
    EXPECT_EQ(ui->Raycast({50, 50}), label->gameObject());
    Tap(50, 50);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, HigherSortOrderCanvasIsOnTop) {
    auto* low = ButtonAt("low", 0, 0, 200, 200);
    GameObject* overlay = GameObject::Create("Overlay");
    // The two buttons share one rectangle, so the tap has to be settled between the canvases: 5
    // here against 1 on the fixture's own canvas.
    overlay->AddComponent<Canvas>()->sortOrder = 5;
    auto* high = ButtonAt("high", 0, 0, 200, 200, overlay);
    canvas->sortOrder = 1;
    int lowClicks = 0, highClicks = 0;
    low->onClick.AddListener([&] { ++lowClicks; });
    high->onClick.AddListener([&] { ++highClicks; });
    Tick();
    Tap(10, 10);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

class PointerEventsRouting : public UiTest {
protected:
    // Makes an element record its events. The Image is needed as well, since it gives the pointer
    // something to hit; a Recorder alone draws nothing.
    Recorder* Rec(RectTransform* rt) {
        auto* r = rt->gameObject()->AddComponent<Recorder>();
        r->log = &log;
        rt->gameObject()->AddComponent<Image>();
        return r;
    }
    // Shared by the recorders of a test, so events of different elements keep their relative
    // order. They hold a raw pointer to it, so it has to outlive any event they can receive.
    std::vector<std::string> log;
};

TEST_F(PointerEventsRouting, DragStartsPastTheThresholdAndEndsOnRelease) {
    Rec(Element("pad", 0, 0, 400, 400));
    Tick();
    Down(100, 100);
    Move(105, 100);  // under the 10 px threshold
    Move(130, 100);
    Move(140, 110);
    Up(140, 110);
    // The 5 px move leaves no entry. The move to 130 is 30 px from the press, so it sends both
    // begindrag and the first drag, and the move to 140 sends the second. The release is still
    // over the pad, so a click comes even after a drag, between up and enddrag. The exit comes
    // last, when the touch is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"pad.enter", "pad.down", "pad.begindrag", "pad.drag",
                                             "pad.drag", "pad.up", "pad.click", "pad.enddrag",
                                             "pad.exit"}));
}

TEST_F(PointerEventsRouting, EventsBubbleToTheNearestHandlingParent) {
    Rec(Element("parent", 0, 0, 400, 400));
    // The child covers 10..60 in both directions, so the tap at (20, 20) hits it and not the
    // parent directly. Enter and exit are also logged under the parent's name, so they follow the
    // same upward search as presses.
    auto* child =
        Element("child", 10, 10, 50, 50, canvasObject->transform()->Find("parent")->gameObject());
    child->gameObject()->AddComponent<Image>();  // hit, but handles nothing
    Tick();
    Tap(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.enter", "parent.down", "parent.up",
                                             "parent.click", "parent.exit"}));
}

TEST_F(PointerEventsRouting, MouseHoverEntersAndExitsAcrossSiblings) {
    Rec(Element("a", 0, 0, 100, 100));
    Rec(Element("b", 200, 0, 100, 100));
    Tick();
    input->Devices().mouse.present = true;
    // Each position gets its own frame. Two writes before one Tick would leave only the last, and
    // the visit to the first element would be lost.
    input->Devices().mouse.position = {50, 50};
    Tick();
    input->Devices().mouse.position = {250, 50};
    Tick();
    input->Devices().mouse.position = {600, 600};
    Tick();
    // Moving straight from one element to the other sends the exit of the old one before the enter
    // of the new one. The final position is over neither, which gives the last exit.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.exit", "b.enter", "b.exit"}));
}

TEST_F(PointerEventsRouting, TwoFingersPressTwoButtonsIndependently) {
    auto* left = ButtonAt("left", 0, 0, 100, 100);
    auto* right = ButtonAt("right", 500, 0, 100, 100);
    int l = 0, r = 0;
    left->onClick.AddListener([&] { ++l; });
    right->onClick.AddListener([&] { ++r; });
    Tick();
    // The last argument tells the fingers apart. Each has its own press, so lifting finger 1
    // clicks the right button while the left stays pressed until finger 0 is lifted.
    Down(50, 50, 0);
    Down(550, 50, 1);
    EXPECT_TRUE(left->IsPressed());
    EXPECT_TRUE(right->IsPressed());
    Up(550, 50, 1);
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(left->IsPressed());
    Up(50, 50, 0);
    EXPECT_EQ(l, 1);
}

TEST_F(PointerEventsRouting, MouseClickOnTheUiDoesNotFireButMissesDo) {
    ButtonAt("b", 0, 0, 100, 100);
    Tick();
    auto& mouse = input->Devices().mouse;
    mouse.present = true;
    mouse.position = {50, 50};
    mouse.buttons[0] = true;
    Tick();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // The release needs a frame of its own. Without it the button would seem held from the first
    // press, and the next one would not count as a new press for GetButtonDown.
    mouse.buttons[0] = false;
    Tick();
    mouse.position = {700, 500};
    mouse.buttons[0] = true;
    Tick();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST_F(PointerEventsRouting, EventTriggerRaisesItsCallbacks) {
    auto* rt = Element("trigger", 0, 0, 100, 100);
    rt->gameObject()->AddComponent<Image>();
    auto* trigger = rt->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // The callbacks keep a reference to the local vector, so no event may reach the trigger after
    // this test body returns. The x position is cut to a whole number, which makes the entry
    // "down@40".
    trigger->pointerDown.Subscribe(this, [&](PointerEventData& e) {
        seen.push_back("down@" + std::to_string(static_cast<int>(e.position.x)));
    });
    trigger->pointerUp.Subscribe(this, [&](PointerEventData&) { seen.push_back("up"); });
    Tick();
    Tap(40, 40);
    EXPECT_EQ(seen, (std::vector<std::string>{"down@40", "up"}));
}

TEST_F(PointerEventsRouting, ElementDestroyedWhilePressedIsSkipped) {
    auto* b = ButtonAt("b", 0, 0, 100, 100);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Tick();
    Down(50, 50);
    Object::Destroy(b->gameObject());
    // Runs a frame between the destruction and the release, so the press outlives the button it
    // began on.
    Tick();
    Up(50, 50);  // must not touch the destroyed button
    EXPECT_EQ(clicks, 0);
}

}  // namespace
