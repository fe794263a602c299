#pragma once
// Renderer start-up for the executable: which back end a run gets, installing the render
// system (window, hidden window or null), wiring it to the UI, scheduling --screenshot.
#include <string>

#include "app/RunOptions.h"

namespace Engine {
class Runtime;
}
namespace Engine::Render {
class RenderSystem;
}

namespace App {

enum class RenderMode {
    Window,     // visible window, presents every frame
    Offscreen,  // hidden window: GL without showing anything (--screenshot, Xvfb)
    Headless,   // null back end: no window, no GL
};

// Windowed unless --headless; a headless run that wants a screenshot renders off-screen.
RenderMode ChooseRenderMode(const RunOptions& options);

// Adds the render system to the runtime (call once, before the first scene loads). Window
// and Offscreen need a display; without one they fall back to Headless with a log line.
// The UI draw list is drawn over the scene when the UI system is installed. For Window the
// input and UI systems are attached to the window; `fullscreen` applies to it alone.
Engine::Render::RenderSystem& InstallRenderer(Engine::Runtime& runtime, RenderMode mode,
                                              int width = 1280, int height = 720,
                                              bool fullscreen = false);

// Frame whose picture --screenshot saves when the run has `totalFrames` frames: the last.
long ScreenshotFrame(const RunOptions& options, long totalFrames);
// Arms the screenshot of options.screenshot (if any) at ScreenshotFrame.
void ScheduleScreenshot(Engine::Render::RenderSystem& render, const RunOptions& options,
                        long totalFrames);

}  // namespace App
