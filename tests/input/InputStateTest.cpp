/*
 * Steps InputState through single frames and checks the buttons, axes and pointer events it
 * derives. A test fills a DeviceState, Poll merges it with virtual and injected input, and
 * EndFrame closes the frame; down and up edges stay readable after that until the next Poll.
 * Timing matters for virtual buttons: a press between Poll and EndFrame counts at once, while one
 * made after EndFrame waits for the next Poll. Virtual input is tied to a source by address, so
 * the local ints passed as sources serve as identities and their values play no part.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "support/TestInputMap.h"

using namespace Engine;

namespace {

// A frame: poll with the given devices, then the frame ends.
struct Frames {
    InputState input{TestSupport::TestInputMap()};
    // Keeps its contents from frame to frame, so a test sets only what changes; a key stays down
    // until it is set to false.
    DeviceState dev;
    void Poll(float dt = 0.1f) { input.Poll(dev, dt); }
    void End() { input.EndFrame(); }
    // Reads made after this still see the frame's edges. Tests that add virtual input within a
    // frame call Poll and End themselves.
    void Frame(float dt = 0.1f) {
        Poll(dt);
        End();
    }
};

struct ButtonRead {
    bool held, down, up;
};
ButtonRead Read(const InputState& in, const char* name) {
    return {in.GetButton(name), in.GetButtonDown(name), in.GetButtonUp(name)};
}

TEST(InputButtons, KeyDownIsReportedOnlyInTheFrameItWentDown) {
    Frames f;
    struct Step {
        bool spaceDown;
        bool held, down, up;
    };
    // Down shows in step 1 and up in step 4, one frame each. The last step presses again after the
    // release to show that the down edge is armed anew.
    const Step steps[] = {
        {false, false, false, false}, {true, true, true, false},   {true, true, false, false},
        {true, true, false, false},   {false, false, false, true}, {false, false, false, false},
        {true, true, true, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        f.dev.keyboard.Set(KeyCode::Space, s.spaceDown);
        f.Poll();
        const ButtonRead r = Read(f.input, "Jump");
        EXPECT_EQ(r.held, s.held) << "frame " << i;
        EXPECT_EQ(r.down, s.down) << "frame " << i;
        EXPECT_EQ(r.up, s.up) << "frame " << i;
        // Reading again in the same frame gives the same answer.
        EXPECT_EQ(f.input.GetButtonDown("Jump"), s.down);
        f.End();
        ++i;
    }
}

TEST(InputButtons, EveryBindingOfAButtonFeedsIt) {
    struct Case {
        const char* button;
        KeyCode key;
    };
    // A new Frames for each case leaves one key down at a time, so a binding cannot pass on the
    // strength of another one.
    for (const Case& c : {Case{"Fire1", KeyCode::J}, Case{"Fire1", KeyCode::LeftControl},
                          Case{"Jump", KeyCode::Space}, Case{"Flying", KeyCode::F},
                          Case{"Flying", KeyCode::LeftShift}}) {
        Frames f;
        f.dev.keyboard.Set(c.key, true);
        f.Frame();
        EXPECT_TRUE(f.input.GetButton(c.button)) << c.button << " key " << static_cast<int>(c.key);
    }
    struct PadCase {
        const char* button;
        PadButton b;
    };
    for (const PadCase& c : {PadCase{"Jump", PadButton::A}, PadCase{"Fire1", PadButton::X},
                             PadCase{"Flying", PadButton::B}}) {
        Frames f;
        // Pad 1 instead of pad 0 shows that reading is not limited to the first pad. The button is
        // already held while the pad is disconnected, so connecting it counts as a fresh press and
        // reports a down.
        f.dev.pads[1].buttons[static_cast<std::size_t>(c.b)] = true;
        f.Frame();
        EXPECT_FALSE(f.input.GetButton(c.button)) << "a disconnected pad must not count";
        f.dev.pads[1].connected = true;
        f.Frame();
        EXPECT_TRUE(f.input.GetButtonDown(c.button)) << c.button;
    }
    Frames f;
    f.dev.mouse.present = true;
    f.dev.mouse.buttons[0] = true;
    f.Frame();
    EXPECT_TRUE(f.input.GetButtonDown("Fire1"));
}

TEST(InputButtons, VirtualPressAndReleaseInOneFrameStillReportsTheDown) {
    Frames f;
    int source = 0;
    f.Poll();
    // Both calls fall inside one frame. Held is already false when it is read, so the two edges
    // have to be remembered apart from the held state or a quick tap would be lost.
    f.input.PressVirtualButton("Jump", &source);
    f.input.ReleaseVirtualButton("Jump", &source);
    EXPECT_TRUE(f.input.GetButtonDown("Jump"));
    EXPECT_TRUE(f.input.GetButtonUp("Jump"));
    EXPECT_FALSE(f.input.GetButton("Jump"));
    f.End();
    f.Poll();
    EXPECT_FALSE(f.input.GetButtonDown("Jump"));
    EXPECT_FALSE(f.input.GetButtonUp("Jump"));
}

TEST(InputButtons, PressBetweenFramesCountsForTheNextFrame) {
    Frames f;
    int source = 0;
    f.Frame();
    f.input.PressVirtualButton("Fire1", &source);  // after the frame ended
    EXPECT_FALSE(f.input.GetButtonDown("Fire1"));  // not the frame that already ended
    f.Poll();
    EXPECT_TRUE(f.input.GetButtonDown("Fire1"));
    f.End();
    f.Poll();
    EXPECT_FALSE(f.input.GetButtonDown("Fire1"));
    EXPECT_TRUE(f.input.GetButton("Fire1"));
}

TEST(InputButtons, HeldBySeveralSourcesReleasesWhenTheLastLetsGo) {
    Frames f;
    int widget = 0;
    f.dev.keyboard.Set(KeyCode::F, true);
    f.Frame();
    f.Poll();
    // The key already holds Flying, so this adds a second holder without a new edge. Releasing the
    // key then leaves the widget as the last holder, and the up comes when ReleaseSource drops it.
    f.input.PressVirtualButton("Flying", &widget);
    EXPECT_FALSE(f.input.GetButtonDown("Flying")) << "already held: no second down";
    f.End();
    f.dev.keyboard.Set(KeyCode::F, false);
    f.Poll();
    EXPECT_TRUE(f.input.GetButton("Flying"));
    EXPECT_FALSE(f.input.GetButtonUp("Flying"));
    f.input.ReleaseSource(&widget);
    EXPECT_TRUE(f.input.GetButtonUp("Flying"));
    EXPECT_FALSE(f.input.GetButton("Flying"));
}

TEST(InputButtons, MousePressOnTheUiDoesNotFire) {
    Frames f;
    // The blocker is decisive at the moment the button goes down. The press at x 50 is blocked and
    // stays so when dragged to 500; after a release, a press at 500 counts.
    f.input.SetPointerBlocker([](Vector2 p) { return p.x < 100; });  // a widget on the left
    f.dev.mouse.present = true;
    f.dev.mouse.position = {50, 50};
    f.dev.mouse.buttons[0] = true;
    f.Frame();
    EXPECT_FALSE(f.input.GetButton("Fire1"));
    f.dev.mouse.position = {500, 50};  // dragged off the widget: still the UI's press
    f.Frame();
    EXPECT_FALSE(f.input.GetButton("Fire1"));
    f.dev.mouse.buttons[0] = false;
    f.Frame();
    f.dev.mouse.buttons[0] = true;  // a new press in the open
    f.Frame();
    EXPECT_TRUE(f.input.GetButtonDown("Fire1"));
}

TEST(InputButtons, LosingFocusReleasesDeviceInput) {
    Frames f;
    f.dev.keyboard.Set(KeyCode::Space, true);
    f.dev.keyboard.Set(KeyCode::Right, true);
    f.Frame();
    // The keys stay set in dev, so the release seen below comes from the lost focus alone. Without
    // it, a key let go in another window could stay stuck.
    f.dev.focused = false;
    f.Poll();
    EXPECT_TRUE(f.input.GetButtonUp("Jump"));
    EXPECT_EQ(f.input.GetAxisRaw("Horizontal"), 0.0f);
}

TEST(InputAxes, KeysAreSmoothedInRealTimeAndRawReadsTheKeys) {
    Frames f;
    f.dev.keyboard.Set(KeyCode::Right, true);
    f.Frame(0.1f);
    EXPECT_FLOAT_EQ(f.input.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(f.input.GetAxis("Horizontal"), 0.3f, 1e-5f);  // sensitivity 3 per second
    f.Frame(0.1f);
    EXPECT_NEAR(f.input.GetAxis("Horizontal"), 0.6f, 1e-5f);
    // A full second at 3 per second would add 3 to 0.6, so the value has to stop at the target of
    // 1.
    f.Frame(1.0f);
    EXPECT_FLOAT_EQ(f.input.GetAxis("Horizontal"), 1.0f);  // never overshoots
    f.dev.keyboard.Set(KeyCode::Right, false);
    f.Frame(0.1f);
    EXPECT_FLOAT_EQ(f.input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(f.input.GetAxis("Horizontal"), 0.7f, 1e-5f);  // gravity 3 per second
    // Snap: the opposite direction jumps through zero at once.
    f.dev.keyboard.Set(KeyCode::A, true);
    // Snap drops the remaining 0.7 to 0 before the step of 0.3 is taken, giving -0.3. Without it
    // the result would be 0.7 - 0.3 = 0.4.
    f.Frame(0.1f);
    EXPECT_NEAR(f.input.GetAxis("Horizontal"), -0.3f, 1e-5f);
    // Both directions held cancel out.
    f.dev.keyboard.Set(KeyCode::D, true);
    f.Frame(0.1f);
    EXPECT_FLOAT_EQ(f.input.GetAxisRaw("Horizontal"), 0.0f);
}

TEST(InputAxes, VerticalUsesUpAndWAndTheStickPointsUp) {
    Frames f;
    f.dev.keyboard.Set(KeyCode::W, true);
    f.Frame();
    EXPECT_FLOAT_EQ(f.input.GetAxisRaw("Vertical"), 1.0f);
    f.dev.keyboard.Set(KeyCode::W, false);
    f.dev.keyboard.Set(KeyCode::Down, true);
    f.Frame();
    EXPECT_FLOAT_EQ(f.input.GetAxisRaw("Vertical"), -1.0f);

    Frames p;
    p.dev.pads[0].connected = true;
    // The pad reports up as negative, so the axis is inverted to match the W key. It reads the
    // full 1 after a single 0.1 s frame, so the stick skips the smoothing that keys get.
    p.dev.pads[0].axes[static_cast<std::size_t>(PadAxis::LeftY)] = -1.0f;  // stick pushed up
    p.Frame();
    EXPECT_FLOAT_EQ(p.input.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(p.input.GetAxisRaw("Vertical"), 1.0f);
}

TEST(InputAxes, StickDeadZoneIsRemovedAndTheRestRescaled) {
    struct Case {
        float stick, expected;
    };
    const float dz = 0.19f;
    // Past the dead zone the value is (|stick| - 0.19) / 0.81 with the sign kept. The midpoint
    // 0.595 gives 0.405 / 0.81 = 0.5, so output starts from 0 at the edge without a jump, and 3.0
    // is limited to 1.
    for (const Case c : {Case{0.1f, 0.0f}, Case{dz, 0.0f}, Case{-0.1f, 0.0f}, Case{1.0f, 1.0f},
                         Case{-1.0f, -1.0f}, Case{(1 + dz) / 2, 0.5f}, Case{3.0f, 1.0f}}) {
        Frames f;
        f.dev.pads[0].connected = true;
        f.dev.pads[0].axes[0] = c.stick;
        f.Frame();
        EXPECT_NEAR(f.input.GetAxis("Horizontal"), c.expected, 1e-5f) << "stick " << c.stick;
    }
    Frames nan;
    nan.dev.pads[0].connected = true;
    // Ordered comparisons with NaN are false, so a dead-zone or clamp test can let it through; it
    // has to end up as 0.
    nan.dev.pads[0].axes[0] = std::numeric_limits<float>::quiet_NaN();
    nan.Frame();
    EXPECT_EQ(nan.input.GetAxis("Horizontal"), 0.0f);
}

TEST(InputAxes, StrongestSourceWins) {
    Frames f;
    int joystick = 0, script = 0;
    f.dev.pads[0].connected = true;
    f.dev.pads[0].axes[0] = 0.6f;  // about 0.5 after the dead zone
    f.Frame();
    // Strength is compared by magnitude and the sign is kept: -0.9 beats the pad's 0.41 / 0.81,
    // about 0.506. Unlike a virtual button, an axis set after the frame ended is read at once.
    f.input.SetVirtualAxis("Horizontal", -0.9f, &joystick);
    EXPECT_FLOAT_EQ(f.input.GetAxis("Horizontal"), -0.9f);
    f.input.SetVirtualAxis("Horizontal", 0.2f, &script);
    EXPECT_FLOAT_EQ(f.input.GetAxis("Horizontal"), -0.9f);
    // The script's 0.2 is still set, but the pad's 0.506 is stronger and takes over.
    f.input.ClearVirtualAxis("Horizontal", &joystick);
    EXPECT_NEAR(f.input.GetAxis("Horizontal"), (0.6f - 0.19f) / 0.81f, 1e-5f);
    f.input.SetVirtualAxis("Horizontal", 5.0f, &joystick);  // clamped
    EXPECT_FLOAT_EQ(f.input.GetAxis("Horizontal"), 1.0f);
    // Infinity is not clamped to 1 as 5.0 was. It leaves this source without effect, replacing its
    // earlier value, so the pad wins again.
    f.input.SetVirtualAxis("Horizontal", std::numeric_limits<float>::infinity(), &joystick);
    EXPECT_NEAR(f.input.GetAxis("Horizontal"), (0.6f - 0.19f) / 0.81f, 1e-5f);
}

TEST(InputAxes, UnknownNamesReadZeroAndAreLoggedOnce) {
    LogCapture log;
    // Built without the test map. Reading an unknown name gives a neutral value, and the second
    // read of Sideways adds no log line, which keeps a read made each frame from flooding the log.
    InputState in;
    EXPECT_EQ(in.GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(in.GetAxis("Sideways"), 0.0f);
    EXPECT_FALSE(in.GetButtonDown("Dance"));
    EXPECT_EQ(log.Count("'Sideways' is not set up"), 1);
    EXPECT_EQ(log.Count("'Dance' is not set up"), 1);
}

TEST(InputPointers, TouchesAndInjectedPointersBecomeOrderedEvents) {
    Frames f;
    f.dev.touches = {{3, {10, 20}}};
    f.Frame();
    ASSERT_EQ(f.input.PointerEvents().size(), 1u);
    EXPECT_EQ(f.input.PointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(f.input.PointerEvents()[0].id, 3);
    f.Frame();
    EXPECT_TRUE(f.input.PointerEvents().empty()) << "a finger that did not move sends nothing";
    f.dev.touches = {{3, {15, 25}}};
    f.Frame();
    ASSERT_EQ(f.input.PointerEvents().size(), 1u);
    EXPECT_EQ(f.input.PointerEvents()[0].phase, PointerPhase::Move);
    f.dev.touches.clear();
    f.Frame();
    ASSERT_EQ(f.input.PointerEvents().size(), 1u);
    EXPECT_EQ(f.input.PointerEvents()[0].phase, PointerPhase::Up);
    // The lifted finger is gone from the touch list, so the up event uses the last position known
    // for it.
    EXPECT_EQ(f.input.PointerEvents()[0].position, Vector2(15, 25));

    // A tap injected within one frame keeps both halves, in order.
    f.input.InjectPointer(0, PointerPhase::Down, {100, 200});
    f.input.InjectPointer(0, PointerPhase::Up, {100, 200});
    f.Frame();
    ASSERT_EQ(f.input.PointerEvents().size(), 2u);
    EXPECT_EQ(f.input.PointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(f.input.PointerEvents()[1].phase, PointerPhase::Up);
    // Injected pointer 0 gets the id kInjectedPointerBase, which sets it apart from a touch that
    // reports a small id such as 3.
    EXPECT_EQ(f.input.PointerEvents()[0].id, kInjectedPointerBase);
    EXPECT_TRUE(f.input.Pointers().empty());
}

TEST(InputPointers, MouseMovesPressesAndVanishing) {
    Frames f;
    f.dev.mouse.present = true;
    f.dev.mouse.position = {5, 5};
    f.Frame();
    ASSERT_EQ(f.input.PointerEvents().size(), 1u);  // first sighting: a move (hover)
    f.dev.mouse.position = {7, 8};
    f.dev.mouse.buttons[0] = true;
    f.Frame();
    // The move comes before the down, so whoever handles the events in order has the pointer at
    // (7, 8) when the press arrives.
    ASSERT_EQ(f.input.PointerEvents().size(), 2u);
    EXPECT_EQ(f.input.PointerEvents()[0].phase, PointerPhase::Move);
    EXPECT_EQ(f.input.PointerEvents()[1].phase, PointerPhase::Down);
    EXPECT_EQ(f.input.PointerEvents()[1].position, Vector2(7, 8));
    f.dev.mouse.present = false;  // left the window while pressed
    f.dev.mouse.buttons[0] = false;
    // A mouse that vanishes while pressed still sends its up, and no move with it; otherwise the
    // press would stay open.
    f.Frame();
    ASSERT_EQ(f.input.PointerEvents().size(), 1u);
    EXPECT_EQ(f.input.PointerEvents()[0].phase, PointerPhase::Up);
}

}  // namespace
