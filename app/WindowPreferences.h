#pragma once
// The player's window: its last size and mode, kept in the preferences between runs, and the
// keys that switch between a window and fullscreen (F11, Alt+Enter).
#include "engine/render/Window.h"

namespace App {

inline constexpr const char* kWindowWidthKey = "windowWidth";
inline constexpr const char* kWindowHeightKey = "windowHeight";
inline constexpr const char* kWindowModeKey = "windowMode";  // "windowed" or "fullscreen"

struct WindowPlacement {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

// The stored placement; absent keys keep the defaults, bad values are logged and replaced by
// them (sizes below 320x240 or above 16384 are refused).
WindowPlacement LoadWindowPlacement();
// Stores the window's windowed size (the one it returns to from fullscreen) and its mode.
void SaveWindowPlacement(const Engine::Render::Window& window);

// Notices the fullscreen toggle in the window's device snapshots: true on the poll in which
// F11 goes down, or Enter goes down while an Alt key is held.
class FullscreenToggleKeys {
public:
    bool Pressed(const Engine::Render::InputSnapshot& input);

private:
    bool f11_ = false;
    bool enter_ = false;
};

}  // namespace App
