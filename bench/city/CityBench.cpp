// The city districts: a headless frame (what the bot runs and the soak tests pay), the level
// load with the shipped navigation mesh, with the user's cache and with a fresh build, and
// the rendered district at 1280x720 per quality level (run under xvfb-run, Mesa llvmpipe).
//
//   build/release/bench/bench_city --benchmark_filter='Headless|Load'
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_city
//
// The floor of the rendered frame is BM_ClearAndSwap: the same window cleared and swapped.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "LevelMessage.h"
#include "content/Bot/AutoplayBot.h"
#include "content/City/DistrictBuilder.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/render/FrameBatches.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

constexpr int kW = 1280, kH = 720;
const char* const kDistricts[] = {"city", "harbor"};

void RegisterOnce() {
    static const bool done = [] {
        Content::RegisterAll();
        Log::SetStderrLevel(LogLevel::Error);
        return true;
    }();
    (void)done;
}

std::string FreshDataDir(const std::string& tag) {
    const auto dir = std::filesystem::temp_directory_path() / ("snout-bench-city-" + tag);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Paths::SetDataDirOverride(dir.string());
    return dir.string();
}

// A headless frame of a district as the runner plays it: input, UI, the null renderer that
// still culls and batches, physics, every component; with or without the bot.
void BM_DistrictHeadlessFrame(benchmark::State& state) {
    RegisterOnce();
    FreshDataDir("frame");
    const char* name = kDistricts[state.range(0)];
    const bool bot = state.range(1) != 0;
    {
        Runtime runtime;
        InputSystem::Ensure();
        UI::InstallSystems(runtime);
        runtime.AddSystem<RenderSystem>(CreateNullRenderer());
        Random::InitState(12345);
        SceneManager::LoadScene(name);
        runtime.Tick(0);
        if (bot)
            runtime.AddSystem<Content::AutoplayBot>();
        else if (!CityBench::CloseLevelMessage([&runtime] { runtime.Tick(1.0f / 60.0f); }))
            state.SkipWithError("the level message stays open");
        for (int i = 0; i < 120; ++i)  // settle: the mesh, the first frames, the bot's first goal
            runtime.Tick(1.0f / 60.0f);
        int paused = 0;
        for (auto _ : state) {
            runtime.Tick(1.0f / 60.0f);
            paused += Time::timeScale() == 0 ? 1 : 0;
        }
        // Frames of a stopped world (a message, the end of the level) would flatter the figure.
        state.counters["paused_frames"] = paused;
        state.counters["props"] = Content::City::LastDistrictReport().props;
        state.SetLabel(std::string(name) + (bot ? " with the bot" : ""));
    }
    Paths::SetDataDirOverride("");
}
// 25 s of game time: within every level's clock, so the run never ends in the measured frames.
BENCHMARK(BM_DistrictHeadlessFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);

// Level load to the first frame: the scene built, woken and its navigation mesh in place.
// 0: a fresh install (the shipped mesh), 1: the user's cache, 2: no cache (a Recast build).
void BM_DistrictLoad(benchmark::State& state) {
    RegisterOnce();
    const char* name = kDistricts[state.range(0)];
    const int mode = static_cast<int>(state.range(1));
    FreshDataDir("load");
    auto loadOnce = [&](bool shipped, bool cache) {
        Runtime runtime;
        InputSystem::Ensure();
        UI::InstallSystems(runtime);
        runtime.AddSystem<RenderSystem>(CreateNullRenderer());
        const auto t0 = std::chrono::steady_clock::now();
        SceneManager::LoadScene(name);
        runtime.Tick(0);
        NavigationWorld* nav = NavigationWorld::Active();
        if (nav) {
            if (!shipped)
                nav->SetShippedMesh("");
            NavMeshBuildSettings s = nav->settings();
            s.useCache = cache;
            nav->SetSettings(s);
        }
        runtime.Tick(1.0f / 60.0f);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (!nav || !nav->isBuilt())
            state.SkipWithError("no navigation mesh");
        return ms;
    };
    if (mode == 1)
        loadOnce(false, true);  // fills the cache
    for (auto _ : state) {
        const double ms = loadOnce(mode == 0, mode == 1);
        state.SetIterationTime(ms / 1000.0);
    }
    static const char* const kModes[] = {"shipped mesh", "user cache", "no cache"};
    state.SetLabel(std::string(name) + ", " + kModes[mode]);
    Paths::SetDataDirOverride("");
}
BENCHMARK(BM_DistrictLoad)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A window of the benchmark's size, hidden and without vsync; null without a display.
std::unique_ptr<Window> HiddenWindow() {
    WindowSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.visible = false;
    ws.vsync = false;
    return Window::Create(ws);
}

// The district drawn with GL at street level behind the pig, one full Tick per iteration;
// with `passes`, the device is waited for after every pass and each pass's share reported.
void RenderDistrict(benchmark::State& state, bool passes, bool bot = false,
                    bool keptShadows = true) {
    auto window = HiddenWindow();
    std::unique_ptr<Renderer> gl;
    if (window)
        gl = CreateGlRenderer(*window);
    if (!gl) {
        state.SkipWithError("no GL: run under xvfb-run");
        return;
    }
    RegisterOnce();
    FreshDataDir("render");
    const char* name = kDistricts[state.range(0)];
    const auto level = static_cast<QualityLevel>(state.range(1));
    SetCurrentQuality(level);
    const QualitySettings shipped = GetQualitySettings(level);
    if (!keptShadows) {  // the comparison: every caster drawn every frame
        QualitySettings q = shipped;
        q.shadowKeepMargin = 0;
        SetQualitySettings(level, q);
    }
    {
        Runtime runtime;
        InputSystem::Ensure();
        UI::InstallSystems(runtime);
        auto* system = runtime.AddSystem<RenderSystem>(std::move(gl), std::move(window));
        system->SetFrameSize(kW, kH);
        system->SetUiSource([&runtime]() -> const UiDrawList* {
            const auto* ui = runtime.GetSystem<UI::UiSystem>();
            return ui ? &ui->DrawList() : nullptr;
        });
        SceneManager::LoadScene(name);
        runtime.Tick(0);
        // The frame a player sees: the level running, not its opening message over it.
        if (!CityBench::CloseLevelMessage([&runtime] { runtime.Tick(1.0f / 60.0f); }))
            state.SkipWithError("the level message stays open");
        if (bot)
            runtime.AddSystem<Content::AutoplayBot>();
        // Uploads, shader warm-up, the camera settles, and still casters settle into the kept
        // shadow map: in the game they do so behind the level message, which stays up for
        // seconds, while here it closes on the first frame.
        for (std::uint32_t i = 0; i < kShadowSettleFrames + 10; ++i)
            runtime.Tick(1.0f / 60.0f);
        system->renderer().SetPassTiming(passes);
        system->renderer().Finish();
        RenderStats::PassTimes sum;
        // The whole process's processor time (the rasteriser's threads included): the work a
        // frame costs, which a busy machine disturbs far less than the wall time.
        auto processCpuMs = [] {
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            auto ms = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
            };
            return ms(u.ru_utime) + ms(u.ru_stime);
        };
        const double cpuBefore = processCpuMs();
        int redraws = 0;
        for (auto _ : state) {
            runtime.Tick(1.0f / 60.0f);
            system->renderer().Finish();
            redraws += system->renderer().Stats().settledShadowRedraws;
            const RenderStats::PassTimes& p = system->renderer().Stats().passMs;
            sum.clear += p.clear;
            sum.cull += p.cull;
            sum.shadow += p.shadow;
            sum.prepass += p.prepass;
            sum.opaque += p.opaque;
            sum.sky += p.sky;
            sum.transparent += p.transparent;
            sum.post += p.post;
            sum.ui += p.ui;
            sum.present += p.present;
        }
        if (passes) {
            const double n =
                static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
            const std::pair<const char*, double> rows[] = {{"ms_clear", sum.clear},
                                                           {"ms_cull", sum.cull},
                                                           {"ms_shadow", sum.shadow},
                                                           {"ms_prepass", sum.prepass},
                                                           {"ms_opaque", sum.opaque},
                                                           {"ms_sky", sum.sky},
                                                           {"ms_transp", sum.transparent},
                                                           {"ms_post", sum.post},
                                                           {"ms_ui", sum.ui},
                                                           {"ms_present", sum.present}};
            for (const auto& [key, total] : rows)
                state.counters[key] = total / n;
        }
        state.counters["cpu_ms_all_threads"] =
            (processCpuMs() - cpuBefore) /
            static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        const RenderStats& st = system->renderer().Stats();
        state.counters["draw_calls"] = st.drawCalls;
        state.counters["visible"] = st.visibleItems;
        state.counters["shadow_calls"] = st.shadowDrawCalls;
        state.counters["triangles"] = static_cast<double>(st.triangles);
        state.counters["shadow_tris"] = static_cast<double>(st.shadowTriangles);
        state.counters["settled_tris"] = static_cast<double>(st.settledShadowTriangles);
        state.counters["kept_map_redraws"] = redraws;
        state.counters["scene_flushes"] = st.sceneFlushes;
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.SetLabel(std::string(name) + " " + std::string(QualityName(level)));
    }
    SetQualitySettings(level, shipped);
    SetCurrentQuality(QualityLevel::Medium);
    Paths::SetDataDirOverride("");
}
void BM_DistrictRenderedFrame(benchmark::State& state) {
    RenderDistrict(state, false);
}
BENCHMARK(BM_DistrictRenderedFrame)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
// The same with the autoplay bot playing: the camera follows the pig through the streets and
// props fall, so the kept shadow map is refitted and redrawn now and then. The last argument
// 0 draws every shadow caster every frame instead (no kept map).
void BM_DistrictRenderedFramePlayed(benchmark::State& state) {
    RenderDistrict(state, false, true, state.range(2) != 0);
}
BENCHMARK(BM_DistrictRenderedFramePlayed)
    ->ArgsProduct({{0}, {0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(6.0);
void BM_DistrictRenderPassesPlayed(benchmark::State& state) {
    RenderDistrict(state, true, true, state.range(2) != 0);
}
BENCHMARK(BM_DistrictRenderPassesPlayed)
    ->ArgsProduct({{0}, {0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(6.0);
// Where the rendered frame's time goes, pass by pass (slower than the frame above: the device
// is drained between passes).
void BM_DistrictRenderPasses(benchmark::State& state) {
    RenderDistrict(state, true);
}
BENCHMARK(BM_DistrictRenderPasses)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The floor under the rendered district: the same kind of window, cleared and swapped.
void BM_ClearAndSwap(benchmark::State& state) {
    auto window = HiddenWindow();
    if (!window) {
        state.SkipWithError("no GL: run under xvfb-run");
        return;
    }
    window->MakeCurrent();
    glViewport(0, 0, kW, kH);
    auto frame = [&] {
        glClearColor(0.5f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->SwapBuffers();
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
