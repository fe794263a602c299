/*
 * Runs one scene for a fixed number of equal steps and times each one with the real clock, so the
 * game's own time does not depend on how fast the machine is. Systems go in first, one empty tick
 * wakes the scene, then the measured loop runs. Quit comes before the JSON line, so the statistics
 * and the arena summary are gathered from a game that has already ended.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/AudioStartup.h"
#include "app/InputUiSetup.h"
#include "app/RenderApp.h"
#include "app/RunStats.h"
#include "content/Arena/ArenaSummary.h"
#include "content/Bot/AutoplayBot.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

namespace App {

int RunHeadless(const RunOptions& o) {
    if (!Engine::SceneManager::HasScene(o.scene)) {
        std::fprintf(stderr, "snoutbreaker: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    Engine::Random::InitState(o.seed);
    Engine::Runtime runtime;
    // Systems first, so the scene's components find them when they wake.
    StartAudio(true);
    if (!SetUpInputAndUi(runtime, o))
        return 2;
    // The null renderer still culls and counts; --screenshot renders off-screen with GL.
    Engine::Render::RenderSystem& render = InstallRenderer(runtime, ChooseRenderMode(o));
    Engine::SceneManager::LoadScene(o.scene);
    runtime.Tick(0.0f);  // activates the scene
    Content::AutoplayBot* bot = nullptr;
    if (o.autoplay) {
        bot = Engine::GameObject::Create("AutoplayBot")->AddComponent<Content::AutoplayBot>();
    }
    RunStats stats;

    const float dt = 1.0f / 60.0f;
    int frames = o.frames;
    // Adding 0.5 makes the cast round to the nearest frame instead of cutting off: --seconds 2
    // gives 120. After this line the count is never negative, which the reserve below needs.
    if (frames < 0)
        frames = o.seconds >= 0 ? static_cast<int>(o.seconds / dt + 0.5f) : 600;
    ScheduleScreenshot(render, o, frames);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames && !runtime.quitRequested(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        stats.Attach();
        runtime.Tick(dt);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    runtime.Quit();
    StopAudio();
    if (!o.screenshot.empty() && !render.screenshotSaved()) {
        std::fprintf(stderr, "snoutbreaker: no screenshot was saved to %s\n", o.screenshot.c_str());
        return 1;
    }

    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    nlohmann::json out;
    out["scene"] = o.scene;
    // Counts the ticks that ran, fewer than planned when something asked to quit early.
    out["frames"] = ms.size();
    out["game_seconds"] = Engine::Time::time();
    // With an even count this is the upper of the two middle values: 600 frames read index 300. A
    // run of 0 frames reports 0 instead of indexing an empty list.
    out["ms_per_frame_median"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    out["ms_per_frame_worst"] = sorted.empty() ? 0.0 : sorted.back();
    stats.Write(out);
    // The bot sits on a game object that may be gone by now, so it is checked before its counters
    // are read.
    if (bot && Engine::IsLive(bot))
        out["bot"] = {{"attacks", bot->attacks()},
                      {"jumps", bot->jumps()},
                      {"distance", bot->distanceDriven()}};
    Content::Arena::AddSummary(out);  // the pig and the dummies, when the scene has them
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

}  // namespace App
