#include "app/RenderApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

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
                                              int height) {
    using namespace Engine::Render;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    if (mode != RenderMode::Headless) {
        WindowSettings ws;
        ws.width = width;
        ws.height = height;
        ws.visible = mode == RenderMode::Window;
        window = Window::Create(ws);
        if (window)
            renderer = CreateGlRenderer(*window);
        if (!renderer) {
            Engine::Log::Warning("Render: no GL available; drawing nothing this run");
            window.reset();
        }
    }
    if (!renderer)
        renderer = CreateNullRenderer();
    Window* win = window.get();
    auto* system = runtime.AddSystem<RenderSystem>(std::move(renderer), std::move(window));
    system->SetFrameSize(width, height);
    if (win && win->Visible())
        Engine::UI::AttachWindow(runtime, *win);
    system->SetUiSource([&runtime]() -> const UiDrawList* {
        const auto* ui = runtime.GetSystem<Engine::UI::UiSystem>();
        return ui ? &ui->DrawList() : nullptr;
    });
    return *system;
}

long ScreenshotFrame(const RunOptions& /*options*/, long totalFrames) {
    return std::max(1L, totalFrames);
}

void ScheduleScreenshot(Engine::Render::RenderSystem& render, const RunOptions& options,
                        long totalFrames) {
    if (options.screenshot.empty())
        return;
    render.RequestScreenshot(options.screenshot, ScreenshotFrame(options, totalFrames));
}

int RunWindowed(const RunOptions& o) {
    if (!Engine::SceneManager::HasScene(o.scene)) {
        std::fprintf(stderr, "snoutbreaker: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    Engine::Random::InitState(o.seed);
    Engine::Runtime runtime;
    Engine::Render::RenderSystem& render = InstallRenderer(runtime, RenderMode::Window);
    Engine::Render::Window* window = render.window();
    if (!window) {
        std::fprintf(stderr, "snoutbreaker: cannot open a window (try --headless)\n");
        return 1;
    }
    Engine::SceneManager::LoadScene(o.scene);
    runtime.Tick(0.0f);  // activates the scene

    long limit = o.frames > 0 ? o.frames : -1;
    if (limit < 0 && o.seconds >= 0)
        limit = std::lround(o.seconds * 60.0f);
    if (!o.screenshot.empty())
        ScheduleScreenshot(render, o, limit > 0 ? limit : 60);
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; !window->ShouldClose() && !runtime.quitRequested(); ++frame) {
        if (limit > 0 && frame >= limit)
            break;
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runtime.Tick(std::clamp(dt, 0.0f, 0.1f));
    }
    runtime.Quit();
    if (!o.screenshot.empty() && !render.screenshotSaved()) {
        if (!render.screenshotTaken() && render.SaveScreenshot(o.screenshot))
            return 0;
        return 1;
    }
    return 0;
}

}  // namespace App
