/*
 * Carries the window's size and mode from one run to the next through the preferences, and detects
 * the keys that toggle fullscreen. Loading and saving apply the same size limits. Each side falls
 * back on its own when loaded, but the two are saved only as a pair.
 */
#include "app/WindowPreferences.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace App {
namespace {
constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384;

// Both limits are inclusive: a stored width of 320 is kept, while 319 is logged and gives the
// fallback.
int StoredSide(const char* key, int fallback, int minimum) {
    if (!Engine::Preferences::HasKey(key))
        return fallback;
    const int v = Engine::Preferences::GetInt(key, fallback);
    if (v < minimum || v > kMaxSide) {
        Engine::Log::Warning(std::string("Window: stored ") + key + " " + std::to_string(v) +
                             " is out of range; using " + std::to_string(fallback));
        return fallback;
    }
    return v;
}
}  // namespace

WindowPlacement LoadWindowPlacement() {
    WindowPlacement p;
    p.width = StoredSide(kWindowWidthKey, p.width, kMinWidth);
    p.height = StoredSide(kWindowHeightKey, p.height, kMinHeight);
    if (Engine::Preferences::HasKey(kWindowModeKey)) {
        const std::string mode = Engine::Preferences::GetString(kWindowModeKey);
        if (mode == "fullscreen")
            p.fullscreen = true;
        else if (mode != "windowed")
            Engine::Log::Warning("Window: stored window mode '" + mode +
                                 "' is unknown; opening a window");
    }
    return p;
}

void SaveWindowPlacement(const Engine::Render::Window& window) {
    const int w = window.WindowedWidth(), h = window.WindowedHeight();
    // A size that loading would refuse is not written, so the last good one stays stored; the mode
    // is saved either way.
    if (w >= kMinWidth && h >= kMinHeight && w <= kMaxSide && h <= kMaxSide) {
        Engine::Preferences::SetInt(kWindowWidthKey, w);
        Engine::Preferences::SetInt(kWindowHeightKey, h);
    }
    Engine::Preferences::SetString(kWindowModeKey,
                                   window.IsFullscreen() ? "fullscreen" : "windowed");
}

// Compares with the keys of the previous call, so it must see every poll. Holding a key reports
// once, and pressing Alt after Enter does not count.
bool FullscreenToggleKeys::Pressed(const Engine::Render::InputSnapshot& input) {
    using Engine::Render::Key;
    const bool f11 = input.IsKeyDown(Key::F11);
    const bool enter = input.IsKeyDown(Key::Enter);
    const bool alt = input.IsKeyDown(Key::LeftAlt) || input.IsKeyDown(Key::RightAlt);
    const bool pressed = (f11 && !f11_) || (enter && !enter_ && alt);
    f11_ = f11;
    enter_ = enter;
    return pressed;
}

}  // namespace App
