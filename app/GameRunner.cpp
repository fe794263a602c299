#include "app/GameRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/AudioStartup.h"
#include "app/InputUiSetup.h"
#include "app/RenderApp.h"
#include "app/RunStats.h"
#include "app/WindowPreferences.h"
#include "content/Bot/AutoplayBot.h"
#include "content/RunSummary.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/Menu/Settings/StoredSettings.h"

namespace App {
namespace {
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall (window drag, debugger) counts as this much

// Frames to run: --frames, else --seconds at 60 Hz, else 10 s headless or until closed.
long FrameLimit(const RunOptions& o, bool windowed) {
    if (o.frames >= 0)
        return o.frames;
    if (o.seconds >= 0)
        return std::lround(o.seconds / kFixedFrame);
    return windowed ? -1 : 600;
}

nlohmann::json Summary(const RunOptions& o, const RunStats& stats,
                       const Content::AutoplayBot* bot) {
    nlohmann::json out;
    out["scene"] = o.scene;
    out["game_seconds"] = Engine::Time::time();
    stats.Write(out);
    if (bot)
        out["bot"] = {{"attacks", bot->attacks()},
                      {"jumps", bot->jumps()},
                      {"distance", bot->distanceDriven()}};
    Content::WriteSummaries(out);
    return out;
}
}  // namespace

int RunGame(const RunOptions& o) {
    if (o.level >= 0) {
        // Levels come with the level catalogue; until a build has one, say so plainly.
        std::fprintf(
            stderr,
            "snoutbreaker: --level %d: this build has no level catalogue yet; use --scene\n",
            o.level);
        return 2;
    }
    if (!Engine::SceneManager::HasScene(o.scene)) {
        std::fprintf(stderr, "snoutbreaker: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    Engine::Random::InitState(o.seed);
    Engine::Runtime runtime;
    // Systems first, so the scene's components find them when they wake.
    const RenderMode mode = ChooseRenderMode(o);
    if (!StartAudio(o.headless, o.audioOut) && !o.audioOut.empty()) {
        std::fprintf(stderr, "snoutbreaker: cannot record the sound to %s\n", o.audioOut.c_str());
        StopAudio();
        return 1;
    }
    if (!SetUpInputAndUi(runtime, o)) {
        StopAudio();
        return 2;
    }
    const bool windowed = mode == RenderMode::Window;
    const WindowPlacement placement = windowed ? LoadWindowPlacement() : WindowPlacement{};
    Engine::Render::RenderSystem& render =
        InstallRenderer(runtime, mode, placement.width, placement.height, placement.fullscreen);
    Engine::Render::Window* window = windowed ? render.window() : nullptr;
    if (windowed && !window) {
        std::fprintf(stderr, "snoutbreaker: cannot open a window (try --headless)\n");
        StopAudio();
        return 1;
    }
    // The player's quality and sound choices hold from the first frame on.
    Quorvale::Menu::Settings::ApplyStoredSettings();
    Engine::SceneManager::LoadScene(o.scene);
    runtime.Tick(0.0f);  // activates the scene
    Content::AutoplayBot* bot = nullptr;
    if (o.autoplay)
        bot = runtime.AddSystem<Content::AutoplayBot>();
    RunStats stats;

    const long limit = FrameLimit(o, windowed);
    ScheduleScreenshot(render, o, limit > 0 ? limit : 60);
    FullscreenToggleKeys fullscreenKeys;
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (window) {
            // Keyboard, mouse, gamepads and the close button; the input system copies the
            // snapshot at the start of the tick.
            window->PollEvents();
            if (fullscreenKeys.Pressed(window->Input()))
                window->SetFullscreen(!window->IsFullscreen());
        }
        if (runtime.quitRequested() || (window && window->ShouldClose()))
            break;
        // Escape leaves the game (there is no pause menu in these scenes yet).
        if (window && window->Input().IsKeyDown(Engine::Render::Key::Escape))
            break;
        const auto t0 = std::chrono::steady_clock::now();
        // Windowed play follows the wall clock; headless runs are reproducible frame by frame.
        const float dt = windowed ? std::clamp(std::chrono::duration<float>(t0 - last).count(),
                                               0.0f, kLongestFrame)
                                  : kFixedFrame;
        last = t0;
        stats.Attach();
        runtime.Tick(dt);
        if (frame == 0)
            Engine::Log::Info("Run: scene '" + o.scene + "' is running");
        stats.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    if (window)
        SaveWindowPlacement(*window);
    // However the run ended (limit, Escape, the close button), components get their quit
    // hook, which is where progress is saved.
    runtime.Quit();
    StopAudio();

    int rc = 0;
    if (!o.screenshot.empty() && !render.screenshotSaved() &&
        !render.SaveScreenshot(o.screenshot)) {
        std::fprintf(stderr, "snoutbreaker: no screenshot was saved to %s\n", o.screenshot.c_str());
        rc = 1;
    }
    std::printf("%s\n", Summary(o, stats, bot).dump().c_str());
    return rc;
}

}  // namespace App
