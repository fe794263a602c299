// The window's remembered size and mode, and the fullscreen keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowPreferences.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace {

using Engine::Preferences;

// The preferences are shared by the whole process, so they are cleared on both sides of each test.
class WindowPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::DeleteAll(); }
    void TearDown() override { Preferences::DeleteAll(); }
};

TEST_F(WindowPreferencesTest, StoredPlacementIsReadAndBadValuesFallBackWithALogLine) {
    struct Case {
        int width, height;
        const char* mode;
        App::WindowPlacement expected;
        const char* logged;  // nullptr: nothing to say
    };
    // Each value falls back on its own: 100x540 becomes 1280x540, keeping the good height, and
    // 960x99999 becomes 960x720. An unknown mode means windowed and leaves the size alone.
    const std::vector<Case> cases = {
        {960, 540, "windowed", {960, 540, false}, nullptr},
        {1920, 1080, "fullscreen", {1920, 1080, true}, nullptr},
        {100, 540, "windowed", {1280, 540, false}, "stored windowWidth 100 is out of range"},
        {960, 99999, "windowed", {960, 720, false}, "stored windowHeight 99999 is out of range"},
        {960, 540, "maximised", {960, 540, false}, "window mode 'maximised' is unknown"},
    };
    for (const Case& c : cases) {
        Preferences::SetInt(App::kWindowWidthKey, c.width);
        Preferences::SetInt(App::kWindowHeightKey, c.height);
        Preferences::SetString(App::kWindowModeKey, c.mode);
        // A new capture for each case, opened after the values are written, holds only what this
        // load logs. Cases with no expected message require it to be completely empty.
        Engine::LogCapture log;
        const App::WindowPlacement p = App::LoadWindowPlacement();
        EXPECT_EQ(p.width, c.expected.width) << c.width << "x" << c.height << " " << c.mode;
        EXPECT_EQ(p.height, c.expected.height) << c.width << "x" << c.height << " " << c.mode;
        EXPECT_EQ(p.fullscreen, c.expected.fullscreen) << c.mode;
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        else
            EXPECT_TRUE(log.Lines().empty());
    }
    // Nothing stored: the default window, quietly.
    Preferences::DeleteAll();
    Engine::LogCapture log;
    const App::WindowPlacement p = App::LoadWindowPlacement();
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_FALSE(p.fullscreen);
    EXPECT_TRUE(log.Lines().empty());
}

// Pressed compares each snapshot with the one from the call before, so it has to be called every
// frame, including those where nothing is down.
TEST(FullscreenToggleKeysTest, F11OrAltEnterTogglesOncePerPress) {
    using Engine::Render::Key;
    App::FullscreenToggleKeys keys;
    Engine::Render::InputSnapshot s;
    // Captures the snapshot by reference, so key changes build up in it just as held keys do from
    // frame to frame.
    auto set = [&s](Key k, bool down) { s.keys[static_cast<std::size_t>(k)] = down; };
    EXPECT_FALSE(keys.Pressed(s));
    set(Key::F11, true);
    EXPECT_TRUE(keys.Pressed(s));
    EXPECT_FALSE(keys.Pressed(s));  // held: no repeat
    set(Key::F11, false);
    // This call also lets the toggle see F11 released.
    EXPECT_FALSE(keys.Pressed(s));
    set(Key::Enter, true);
    EXPECT_FALSE(keys.Pressed(s));  // Enter alone does nothing
    set(Key::Enter, false);
    // The result does not matter here; the call shows the toggle that Enter is up, so the next
    // Enter counts as a new press.
    keys.Pressed(s);
    set(Key::LeftAlt, true);
    EXPECT_FALSE(keys.Pressed(s));  // Alt alone does nothing
    set(Key::Enter, true);
    // Alt was already down, so it is Enter going down that completes the pair.
    EXPECT_TRUE(keys.Pressed(s));
    EXPECT_FALSE(keys.Pressed(s));
    set(Key::Enter, false);
    set(Key::LeftAlt, false);
    keys.Pressed(s);
    set(Key::RightAlt, true);
    set(Key::Enter, true);
    // Both keys went down within a single snapshot, which still counts as one press, and the right
    // Alt works like the left.
    EXPECT_TRUE(keys.Pressed(s));
}

}  // namespace
