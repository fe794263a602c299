/*
 * Picks a render mode from the options, builds the window and renderer for it, and hands both to a
 * render system on the runtime. When no window or GL renderer can be had, the null renderer takes
 * over, so the caller gets a system either way and has to check its window to notice.
 */
#include "app/RenderApp.h"

#include "app/GameIdentity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"

namespace App {

RenderMode ChooseRenderMode(const RunOptions& options) {
    if (!options.headless)
        return RenderMode::Window;
    return options.screenshot.empty() ? RenderMode::Headless : RenderMode::Offscreen;
}

Engine::Render::RenderSystem& InstallRenderer(Engine::Runtime& runtime, RenderMode mode, int width,
                                              int height, bool fullscreen) {
    using namespace Engine::Render;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    if (mode != RenderMode::Headless) {
        WindowSettings ws;
        ws.width = width;
        ws.height = height;
        ws.title = kWindowTitle;
        ws.visible = mode == RenderMode::Window;
        ws.fullscreen = fullscreen && ws.visible;
        window = Window::Create(ws);
        if (window)
            renderer = CreateGlRenderer(*window);
        // Catches both failures, since a missing window leaves the renderer null too.
        if (!renderer) {
            Engine::Log::Warning("Render: no GL available; drawing nothing this run");
            window.reset();
        }
    }
    if (!renderer)
        renderer = CreateNullRenderer();
    // Kept because the next statement moves the owning pointer away, which leaves it null.
    Window* win = window.get();
    auto* system = runtime.AddSystem<RenderSystem>(std::move(renderer), std::move(window));
    system->SetFrameSize(width, height);
    if (win && win->Visible())
        Engine::UI::AttachWindow(runtime, *win);
    // The UI system is looked up at each call, so it may be absent. The lambda holds the runtime
    // by reference.
    system->SetUiSource([&runtime]() -> const UiDrawList* {
        const auto* ui = runtime.GetSystem<Engine::UI::UiSystem>();
        return ui ? &ui->DrawList() : nullptr;
    });
    return *system;
}

long ScreenshotFrame(const RunOptions& /*options*/, long totalFrames) {
    // At least 1, so a run of 0 frames still names a valid frame.
    return std::max(1L, totalFrames);
}

void ScheduleScreenshot(Engine::Render::RenderSystem& render, const RunOptions& options,
                        long totalFrames) {
    if (options.screenshot.empty())
        return;
    render.RequestScreenshot(options.screenshot, ScreenshotFrame(options, totalFrames));
}

}  // namespace App
