#include "app/GameRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/AudioStartup.h"
#include "app/CampaignRun.h"
#include "app/InputUiSetup.h"
#include "app/RenderApp.h"
#include "app/RunStats.h"
#include "app/WindowPreferences.h"
#include "content/Bot/AutoplayBot.h"
#include "content/Common/PlayableScene.h"
#include "content/Levels/LevelSession.h"
#include "content/RunSummary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Memory.h"
#include "engine/platform/WebPortal.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/Ad/AdScript.h"
#include "game/Ad/AdStats.h"
#include "game/Data/SaveData.h"
#include "game/Menu/Settings/StoredSettings.h"

namespace App {
namespace {
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall (window drag, debugger) counts as this much

constexpr float kSecondsAfterOutcome = 1.0f;  // the end screen pays and saves meanwhile
constexpr int kFramesBeforeTrim = 3;          // the first frames of a scene upload what it shows

// Taken while the program's statics are set up, before main: the start the player waits from.
const auto kProcessStart = std::chrono::steady_clock::now();

// Seconds of a frame on the fixed clock: --frame-ms, else 60 Hz.
float FixedFrame(const RunOptions& o) {
    return o.frameMs > 0 ? o.frameMs / 1000.0f : kFixedFrame;
}

// Frames to run: --frames, else --seconds of fixed frames, else headless a level's own time
// (10 s for a scene), or until the window closes.
long FrameLimit(const RunOptions& o, bool windowed) {
    if (o.frames >= 0)
        return o.frames;
    if (o.seconds >= 0)
        return std::lround(o.seconds / FixedFrame(o));
    if (windowed)
        return -1;
    if (o.campaign)
        return kCampaignFrameCap;
    if (o.level >= 0)
        return std::lround(Content::Levels::LevelRunSeconds(o.level) / FixedFrame(o));
    return 600;
}

nlohmann::json Summary(const RunOptions& o, const RunStats& stats, const Content::AutoplayBot* bot,
                       const CampaignRun& campaign) {
    nlohmann::json out;
    out["scene"] = Engine::SceneManager::GetActiveScene()
                       ? Engine::SceneManager::GetActiveScene()->name()
                       : o.scene;
    out["game_seconds"] = Engine::Time::time();
    stats.Write(out);
    if (bot)
        out["bot"] = {{"attacks", bot->attacks()},
                      {"jumps", bot->jumps()},
                      {"distance", bot->distanceDriven()},
                      {"objectsVisited", bot->objectsVisited()},
                      {"roamGoals", bot->roamGoals()}};
    Content::WriteSummaries(out);
    campaign.Write(out);
    return out;
}
// Raises the scripted web-portal events that are due (they come in the order given).
void DrivePortal(const RunOptions& o, size_t& next, double now) {
    using Kind = RunOptions::PortalEvent::Kind;
    using Engine::Platform::WebPortal;
    while (next < o.portal.size() && o.portal[next].seconds <= now) {
        switch (o.portal[next].kind) {
            case Kind::Pause:
                WebPortal::RaisePause();
                break;
            case Kind::Resume:
                WebPortal::RaiseResume();
                break;
            case Kind::Error:
                WebPortal::RaiseError();
                break;
        }
        ++next;
    }
}

// --save-every: saves the progress as a caller would, inside the frame, so that the frame
// figures show what a save costs the frame thread.
void DriveSaves(const RunOptions& o, double& nextSave, double now) {
    if (o.saveEvery <= 0.0f || now < nextSave)
        return;
    nextSave = now + o.saveEvery;
    if (auto* save = Engine::Runtime::Current().FindObjectOfType<Quorvale::Data::SaveData>())
        save->Save();
}
}  // namespace

int RunGame(const RunOptions& o) {
    if (!Engine::SceneManager::HasScene(o.scene)) {
        std::fprintf(stderr, "snoutbreaker: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    // The UI's font bakes on a worker while the window, the GL driver and the scene are set
    // up, instead of on the first frame.
    Engine::Render::Font::PreloadDefault();
    Quorvale::Ad::AdStats::Reset();
    if (auto script = Quorvale::Ad::ParseAdScript(o.ads))
        Quorvale::Ad::SetAdScript(*script);
    Engine::Runtime runtime;
    std::string scene = o.scene;
    if (o.level >= 0) {
        std::string error;
        if (!Content::Levels::PrepareLevel(o.level, scene, error)) {
            std::fprintf(stderr, "snoutbreaker: --level %d: %s\n", o.level, error.c_str());
            return 2;
        }
    }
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
    Content::SetSceneCameraMode(
        Content::CameraModeFromName(o.camera).value_or(Content::CameraMode::Follow));
    // The player's quality and sound choices hold from the first frame on.
    Quorvale::Menu::Settings::ApplyStoredSettings();
    // The renderer draws a stand-in of the first frame on a thread of its own while the scene
    // is built and woken, so the first real frame finds the driver's pipelines ready.
    render.WarmUp();
    // Seeded last: what the set-up above draws (sounds synthesized on a first run only, for
    // one) must not shift the game's draws, so the same seed plays the same game every time.
    Engine::Random::InitState(o.seed);
    Engine::SceneManager::LoadScene(scene);
    render.ContinueWarmUp();  // the world's stand-in only for a scene that draws one
    render.SkipNextFrame();   // the first picture is the scene's own, never a black one
    runtime.Tick(0.0f);       // activates the scene
    Content::AutoplayBot* bot = nullptr;
    if (o.autoplay)
        bot = runtime.AddSystem<Content::AutoplayBot>();
    CampaignRun campaign(runtime, o);
    RunStats stats;

    const long limit = FrameLimit(o, windowed);
    ScheduleScreenshot(render, o, limit > 0 ? limit : 60);
    FullscreenToggleKeys fullscreenKeys;
    auto last = std::chrono::steady_clock::now();
    size_t portalNext = 0;
    double nextSave = o.saveEvery;
    double realSeconds = 0;
    long endsAt = -1;
    // A scene's load is done once its first frames have drawn (the renderer uploads what it
    // sees and drops the CPU copies): then its leftovers go back to the system.
    int trimAfterFrames = kFramesBeforeTrim;
    // The first frame of a scene loaded later (from the menu, a restart) goes into the log: it
    // is the frame that meets the scene's meshes and draw paths first. The scene switches at
    // the end of a frame, so it is the frame after the one that raised the event.
    int firstFrameIn = 0;
    Engine::SceneManager::sceneLoaded().Subscribe(
        &trimAfterFrames, [&trimAfterFrames, &firstFrameIn](Engine::Scene&) {
            trimAfterFrames = kFramesBeforeTrim;
            firstFrameIn = 2;
        });
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (window) {
            // Keyboard, mouse, gamepads and the close button; the input system copies the
            // snapshot at the start of the tick.
            window->PollEvents();
            if (fullscreenKeys.Pressed(window->Input()))
                window->SetFullscreen(!window->IsFullscreen());
        }
        if (runtime.quitRequested() || (window && window->ShouldClose()) || campaign.Finished())
            break;
        // Escape leaves scenes that do not take the back key themselves (menus and levels do).
        if (window && window->Input().IsKeyDown(Engine::Render::Key::Escape) &&
            !Engine::Application::backKeyClaimed())
            break;
        // In the background (no focus, or minimised) a level pauses itself.
        if (window && windowed)
            Engine::Application::SetFocused(window->Input().focused &&
                                            window->FramebufferWidth() > 0);
        // A headless level run ends soon after its outcome.
        if (!windowed && o.level >= 0 && o.frames < 0 && o.seconds < 0) {
            if (endsAt < 0 && Content::Levels::LevelOutcome() != "running")
                endsAt = frame + std::lround(kSecondsAfterOutcome / FixedFrame(o));
            if (endsAt >= 0 && frame >= endsAt)
                break;
        }
        // Windowed play follows the wall clock; headless runs are reproducible frame by frame,
        // and so is a recorded window or one given a frame time, which keep the fixed clock.
        const bool fixedClock = !windowed || !o.record.empty() || o.frameMs > 0;
        if (windowed && fixedClock)
            std::this_thread::sleep_until(
                last + std::chrono::microseconds(std::lround(FixedFrame(o) * 1e6f)));
        const auto t0 = std::chrono::steady_clock::now();
        const float dt = fixedClock ? FixedFrame(o)
                                    : std::clamp(std::chrono::duration<float>(t0 - last).count(),
                                                 0.0f, kLongestFrame);
        last = t0;
        DrivePortal(o, portalNext, realSeconds);
        DriveSaves(o, nextSave, realSeconds);
        realSeconds += dt;
        stats.Attach();
        const long stepsBefore = Engine::Time::S().fixedStepCount;
        runtime.Tick(dt);
        if (frame == 0 && window)
            Engine::Log::Info(
                "Run: first picture " +
                std::to_string(std::lround(std::chrono::duration<double, std::milli>(
                                               std::chrono::steady_clock::now() - kProcessStart)
                                               .count())) +
                " ms after start");
        if (frame == 0)
            Engine::Log::Info("Run: scene '" + scene + "' is running");
        const double frameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (firstFrameIn > 0 && --firstFrameIn == 0 && frame > 1)
            if (const Engine::Scene* active = Engine::SceneManager::GetActiveScene())
                Engine::Log::Info("Run: first frame of scene '" + active->name() + "' took " +
                                  std::to_string(std::lround(frameMs)) + " ms");
        stats.AddFrame(frameMs, static_cast<int>(Engine::Time::S().fixedStepCount - stepsBefore),
                       Engine::Time::S().deltaTime > 0);
        if (trimAfterFrames > 0 && --trimAfterFrames == 0)
            Engine::Memory::TrimHeap();
    }
    Engine::SceneManager::sceneLoaded().Unsubscribe(&trimAfterFrames);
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
    std::printf("%s\n", Summary(o, stats, bot, campaign).dump().c_str());
    return rc;
}

}  // namespace App
