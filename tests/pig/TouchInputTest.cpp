// The player's touch and button input: the input reader, the joystick touch area and the
// press-and-release notifier.
#include "engine/ui/VirtualButton.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/Game/Player/EventTriggerCallbacks.h"
#include "game/Game/Player/JoystickTouchArea.h"
#include "game/Game/Player/PlayerInput.h"
#include "ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using Quorvale::Game::IControlable;
using Quorvale::Game::PlayerInput;
using Quorvale::Utils::EventTriggerCallbacks;
using Quorvale::Utils::JoystickTouchArea;

namespace {

// Keeps whatever the reader writes and never clears a request itself, so a flag that drops back to
// false was cleared by the reader.
class FakeUnit : public Component, public IControlable {
public:
    // 9 lies outside the values used for the axes, so a later 0 must have been written and is not
    // just the starting value.
    float h = 9, v = 9;
    bool fly = false, jump = false, attack = false;
    float Horizontal() const override { return h; }
    void SetHorizontal(float x) override { h = x; }
    float Vertical() const override { return v; }
    void SetVertical(float x) override { v = x; }
    bool Fly() const override { return fly; }
    void SetFly(bool x) override { fly = x; }
    bool Jump() const override { return jump; }
    void SetJump(bool x) override { jump = x; }
    bool Attack() const override { return attack; }
    void SetAttack(bool x) override { attack = x; }
};

// Puts a reader and a fake unit on one object; tests feed keys, virtual axes or pointers in at one
// end and check the unit at the other.
class TouchInput : public UiTest {
protected:
    // The base comes first because it prepares the UI and input that the tests use. The unit is
    // added before the reader, which reports a missing unit as soon as it is added.
    void SetUp() override {
        UiTest::SetUp();
        GameObject* pig = GameObject::Create("pig");
        unit = pig->AddComponent<FakeUnit>();
        reader = pig->AddComponent<PlayerInput>();
    }
    // Touch area on the left half, with the joystick ring and knob resting at (200, 520).
    void BuildJoystick() {
        auto* areaRt = Element("area", 0, 0, 640, 720);
        // Fully transparent, yet still a graphic that touches can land on.
        areaRt->gameObject()->AddComponent<Image>()->color = Color::Clear();
        area = areaRt->gameObject()->AddComponent<JoystickTouchArea>();
        ring = Element("ring", 0, 0, 200, 200);
        ring->SetAnchored({0, 0}, {200, 520}, {200, 200});
        // Lets touches pass through the ring to the area below it.
        ring->gameObject()->AddComponent<Image>()->raycastTarget = false;
        knob = Element("knob", 0, 0, 80, 80);
        knob->SetAnchored({0, 0}, {200, 520}, {80, 80});
        knob->gameObject()->AddComponent<Image>();
        joystick = knob->gameObject()->AddComponent<VirtualJoystick>();
        joystick->horizontalAxisName = "Horizontal";
        joystick->verticalAxisName = "Vertical";
        // The area needs both parts, because a touch moves the knob and the ring together.
        area->joystick = joystick;
        area->backJoystick = ring->transform();
        // After this frame the joystick's start position reads as the resting place.
        Tick();
    }
    // Changes only the device state; the unit sees it at the next Tick.
    void Hold(KeyCode k, bool down) { input->Devices().keyboard.Set(k, down); }

    FakeUnit* unit = nullptr;
    PlayerInput* reader = nullptr;
    JoystickTouchArea* area = nullptr;
    VirtualJoystick* joystick = nullptr;
    RectTransform* ring = nullptr;
    RectTransform* knob = nullptr;
};

// The cases sit on both sides of the limit: 0.06 still passes the axes, 0.05 already stops them.
TEST_F(TouchInput, AxesPassOnlyWhileTheGameRunsButtonsAlways) {
    // Only its address matters, as the identity of whoever holds the axes. They are set once and
    // stay set through all the cases.
    int widget = 0;
    input->State().SetVirtualAxis("Horizontal", 0.5f, &widget);
    input->State().SetVirtualAxis("Vertical", -1.0f, &widget);
    struct Case {
        float timeScale;
        bool axesPass;
    };
    for (const Case c :
         {Case{1.0f, true}, Case{0.06f, true}, Case{0.05f, false}, Case{0.0f, false}}) {
        Time::SetTimeScale(c.timeScale);
        Hold(KeyCode::Space, true);
        Tick();
        // The 0.05 case follows one that left 0.5 in the unit, so the reader has to write 0 and
        // not merely stop writing.
        EXPECT_FLOAT_EQ(unit->h, c.axesPass ? 0.5f : 0.0f) << "time scale " << c.timeScale;
        EXPECT_FLOAT_EQ(unit->v, c.axesPass ? -1.0f : 0.0f) << "time scale " << c.timeScale;
        EXPECT_FLOAT_EQ(reader->LastHorizontal(), 0.5f) << "the axis is still read";
        EXPECT_TRUE(unit->jump) << "a press sets its request whatever the time scale";
        // Without a frame with the key up, Space would count as held in the next case and give no
        // new press.
        Hold(KeyCode::Space, false);
        Tick();
    }
    // The time scale is global, so it goes back to normal for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(TouchInput, AHeldButtonRequestsOnlyInItsFirstFrame) {
    Tick();
    Hold(KeyCode::J, true);
    Hold(KeyCode::F, true);
    Tick();
    EXPECT_TRUE(unit->attack);
    EXPECT_TRUE(unit->fly);
    EXPECT_FALSE(unit->jump);
    // Both keys are still down here; a request follows the change from up to down, not the held
    // state.
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_FALSE(unit->attack) << "frame " << i;
        EXPECT_FALSE(unit->fly) << "frame " << i;
    }
    // A request the character did not consume is still cleared by the next frame.
    Hold(KeyCode::J, false);
    // The release needs its own frame, or the second press would look like one long hold.
    Tick();
    Hold(KeyCode::J, true);
    Tick();
    EXPECT_TRUE(unit->attack);
    Tick();
    EXPECT_FALSE(unit->attack);
}

TEST_F(TouchInput, OnScreenButtonsFeedTheSameRequests) {
    auto* jumpRt = Element("jump", 1100, 550, 120, 120);
    jumpRt->gameObject()->AddComponent<Image>();
    jumpRt->gameObject()->AddComponent<VirtualButton>()->buttonName = "Jump";
    Tick();
    // Down runs a frame itself, which is why the jump shows without a Tick.
    Down(1150, 600);
    EXPECT_TRUE(unit->jump);
    Tick();
    EXPECT_FALSE(unit->jump) << "held on screen: only the first frame";
    EXPECT_TRUE(Input::GetButton("Jump"));
    Up(1150, 600);
    EXPECT_FALSE(Input::GetButton("Jump"));
    // A quick tap inside one frame still counts.
    input->State().InjectPointer(0, PointerPhase::Down, {1150, 600});
    // Both events go in before a single Tick, which Down and Up could not do as they run frames of
    // their own. By the time the unit is checked the button is up again, so the press must be
    // remembered apart from the held state.
    input->State().InjectPointer(0, PointerPhase::Up, {1150, 600});
    Tick();
    EXPECT_TRUE(unit->jump);
}

// Follows one touch from press to release, then a second. The start position moves to the touch,
// and later offsets are measured from there.
TEST_F(TouchInput, TouchOnTheAreaRecentresTheJoystickBeforeAnyDrag) {
    BuildJoystick();
    EXPECT_EQ(joystick->startPosition(), Vector2(200, 520));
    Down(450, 300);  // far from the resting place
    EXPECT_EQ(knob->ScreenPosition(), Vector2(450, 300));
    EXPECT_EQ(ring->ScreenPosition(), Vector2(450, 300));
    EXPECT_EQ(joystick->startPosition(), Vector2(450, 300));
    EXPECT_FLOAT_EQ(unit->h, 0.0f) << "re-centring alone does not steer";
    EXPECT_FLOAT_EQ(unit->v, 0.0f);

    Move(500, 300);  // 50 px right: half the range
    EXPECT_NEAR(unit->h, 0.5f, 1e-5f);
    EXPECT_NEAR(unit->v, 0.0f, 1e-5f);
    EXPECT_EQ(knob->ScreenPosition(), Vector2(500, 300));
    // 200 px up against a range of 100: the knob stops at 300 - 100 = 200. Screen y grows
    // downwards, so the axis has the opposite sign.
    Move(450, 100);  // far up: clamped to the range, up is positive
    EXPECT_NEAR(unit->v, 1.0f, 1e-5f);
    EXPECT_NEAR(knob->ScreenPosition().y, 200.0f, 1e-3f);
    EXPECT_EQ(ring->ScreenPosition(), Vector2(450, 300)) << "the ring stays where the touch began";

    // The knob returns to where this touch began, not to the first resting place at (200, 520).
    Up(450, 100);
    EXPECT_EQ(knob->ScreenPosition(), Vector2(450, 300));
    EXPECT_FLOAT_EQ(unit->h, 0.0f);
    EXPECT_FLOAT_EQ(unit->v, 0.0f);

    Down(100, 650);  // the next touch re-centres again
    EXPECT_EQ(knob->ScreenPosition(), Vector2(100, 650));
    EXPECT_EQ(ring->ScreenPosition(), Vector2(100, 650));
}

TEST_F(TouchInput, JoystickRangeFollowsTheCanvasScale) {
    // Set before the joystick is built. The touch at x = 900 px is then 450 canvas units, still
    // inside the 640 wide area.
    ui->SetScreenSize(2560, 1440);  // two pixels per canvas unit
    BuildJoystick();
    Down(900, 600);
    Move(1000, 600);  // 100 px = 50 canvas units = half of the range of 100
    EXPECT_NEAR(unit->h, 0.5f, 1e-5f);
    Up(1000, 600);
}

TEST_F(TouchInput, DisabledJoystickLetsGoOfTheAxes) {
    BuildJoystick();
    Down(300, 400);
    // 100 px is the full range. No Up follows, so the axis can only return to 0 because the
    // joystick is disabled.
    Move(400, 400);
    EXPECT_NEAR(unit->h, 1.0f, 1e-5f);
    joystick->SetEnabled(false);
    Tick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(TouchInput, PressedIsRaisedOnPressAndOnRelease) {
    auto* rt = Element("rotateLeft", 0, 0, 100, 100);
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    auto* cb = rt->gameObject()->AddComponent<EventTriggerCallbacks>();
    // Keeps sender and state in order, so both the count and the sequence can be checked.
    std::vector<std::pair<EventTriggerCallbacks*, bool>> seen;
    int triggerDowns = 0;
    cb->pointerDown.Subscribe(this, [&](PointerEventData&) { ++triggerDowns; });
    cb->Pressed.Subscribe(this, [&](EventTriggerCallbacks* s, bool p) { seen.emplace_back(s, p); });
    Tick();
    EXPECT_EQ(cb->button(), button);
    Down(50, 50);
    // Fatal on purpose: the next line reads the first entry, which would be out of range in an
    // empty vector.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(cb, true));
    EXPECT_EQ(triggerDowns, 1) << "the trigger's own handling runs too";
    Tick(5);
    EXPECT_EQ(seen.size(), 1u) << "holding raises nothing more";
    Up(300, 300);  // released off the button: still a release
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::make_pair(cb, false));
    // The subscriber pointer is the key for removal. A tap would otherwise add two more entries,
    // one for the press and one for the release.
    cb->Pressed.Unsubscribe(this);
    Tap(50, 50);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TouchInput, MissingUnitIsLoggedAndNothingBreaks) {
    // Has to exist before the reader is added, because the message is logged during AddComponent.
    LogCapture log;
    GameObject* lone = GameObject::Create("lone");
    lone->AddComponent<PlayerInput>();
    EXPECT_TRUE(log.Contains("no controllable unit"));
    // Runs frames with the unitless reader in the scene, next to the fixture's working one.
    Tick(3);
}

}  // namespace
