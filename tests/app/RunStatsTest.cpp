// The runner's statistics stay bounded however long the run: frame times as a histogram with
// a median and the worst, nothing reserved up front for the frames to come.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "app/RunStats.h"
#include "content/Content.h"
#include "engine/core/Engine.h"

#if defined(__SANITIZE_ADDRESS__)
#define SNOUT_TEST_HAS_ALLOCATOR_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*,
                                                                  std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

TEST(FrameTimesTest, MedianAndWorstOfKnownDistributions) {
    struct Case {
        const char* name;
        std::function<double(int)> frame;
        int count;
        double median;
        double worst;
        double worstAfterFirst;
        std::uint64_t worstAfterFirstIndex;
    };
    const Case cases[] = {
        {"steady 16.7 ms", [](int) { return 16.7; }, 1000, 16.7, 16.7, 16.7, 1},
        {"ramp 1..1001 ms", [](int i) { return 1.0 + i; }, 1001, 501, 1001, 1001, 1000},
        // Mostly fast frames with rare stalls: the median ignores the stalls, the worst keeps
        // the longest exactly.
        {"stalls", [](int i) { return i % 100 == 0 ? 250.0 + i * 1e-3 : 0.8; }, 100000, 0.8,
         250.0 + 99900 * 1e-3, 250.0 + 99900 * 1e-3, 99900},
        // A slow first frame (the set-up) is left out of the worst after it.
        {"slow start", [](int i) { return i == 0 ? 200.0 : (i == 7 ? 5.0 : 1.0); }, 50, 1.0, 200.0,
         5.0, 7},
        {"one frame", [](int) { return 3.0; }, 1, 3.0, 3.0, 0.0, 0},
        {"upper middle of an even count", [](int i) { return i < 2 ? 1.0 : 9.0; }, 4, 9.0, 9.0, 9.0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App::FrameTimes t;
        for (int i = 0; i < c.count; ++i)
            t.Add(c.frame(i));
        EXPECT_EQ(t.count(), static_cast<std::uint64_t>(c.count));
        EXPECT_NEAR(t.median(), c.median, c.median * 0.005);
        EXPECT_DOUBLE_EQ(t.worst(), c.worst);
        EXPECT_DOUBLE_EQ(t.worstAfterFirst(), c.worstAfterFirst);
        EXPECT_EQ(t.worstAfterFirstIndex(), c.worstAfterFirstIndex);
    }
    App::FrameTimes none;
    EXPECT_EQ(none.median(), 0.0);
    App::FrameTimes odd;
    for (double v : {-1.0, 0.0, 1e9, std::nan("")})
        odd.Add(v);
    EXPECT_EQ(odd.count(), 4u);
    EXPECT_DOUBLE_EQ(odd.worst(), 1e9);
}

// What a reader of a soak run needs beyond the median: how many frames spike past three times
// it (the first, which sets everything up, left out), the high percentiles, and where the
// worst frames are.
TEST(FrameTimesTest, SpikesPercentilesAndTheWorstFew) {
    struct Worst {
        std::uint64_t index;
        double ms;
    };
    struct Case {
        const char* name;
        std::function<double(int)> frame;
        int count;
        std::uint64_t over3x;
        double p99;
        double p999;
        std::vector<Worst> worst;
    };
    const Case cases[] = {
        // Every frame alike: nothing spikes, the percentiles are the median.
        {"steady",
         [](int) { return 0.5; },
         2000,
         0,
         0.5,
         0.5,
         {{1, 0.5}, {2, 0.5}, {3, 0.5}, {4, 0.5}, {5, 0.5}}},
        // The first frame's set-up is no spike; one frame of 2.9x is under the line, 3.1x over.
        {"slow first, one near the line each side",
         [](int i) {
             return i == 0 ? 50.0 : i == 10 ? 2.9 : i == 20 ? 3.1 : 1.0;
         },
         1000,
         1,
         1.0,
         3.1,
         {{20, 3.1}, {10, 2.9}, {1, 1.0}, {2, 1.0}, {3, 1.0}}},
        // Twenty spikes in ten thousand frames: the 99th percentile is a fast frame, the
        // 99.9th the tenth smallest spike.
        {"twenty spikes",
         [](int i) { return i % 500 == 499 ? 8.0 + i * 1e-4 : 0.3; },
         10000,
         20,
         0.3,
         8.0 + 4999e-4,
         {{9999, 8.0 + 9999e-4},
          {9499, 8.0 + 9499e-4},
          {8999, 8.0 + 8999e-4},
          {8499, 8.0 + 8499e-4},
          {7999, 8.0 + 7999e-4}}},
        // Fewer frames than are kept: all but the first, worst first.
        {"three frames", [](int i) { return 1.0 + i; }, 3, 0, 3.0, 3.0, {{2, 3.0}, {1, 2.0}}},
        {"one frame", [](int) { return 4.0; }, 1, 0, 4.0, 4.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App::FrameTimes t;
        for (int i = 0; i < c.count; ++i)
            t.Add(c.frame(i));
        EXPECT_EQ(t.CountAfterFirstOver(3.0), c.over3x);
        EXPECT_NEAR(t.Quantile(0.99), c.p99, c.p99 * 0.005);
        EXPECT_NEAR(t.Quantile(0.999), c.p999, c.p999 * 0.005);
        ASSERT_EQ(t.worstFramesKept(), c.worst.size());
        for (std::size_t i = 0; i < c.worst.size(); ++i) {
            EXPECT_EQ(t.worstFrames()[i].index, c.worst[i].index) << "rank " << i;
            EXPECT_DOUBLE_EQ(t.worstFrames()[i].ms, c.worst[i].ms) << "rank " << i;
        }
    }
    App::FrameTimes none;
    EXPECT_EQ(none.Quantile(0.99), 0.0);
    EXPECT_EQ(none.CountAfterFirstOver(3.0), 0u);
}

// Frames that step physics and frames that do not get their own medians, and the summary
// carries the spike figures.
TEST(RunStatsTest, SummarySplitsFramesByPhysicsStep) {
    App::RunStats stats;
    for (int i = 0; i < 600; ++i)
        stats.AddFrame(i % 6 == 5 ? 0.2 : 0.5, i % 6 == 5 ? 0 : 1);
    stats.AddFrame(9.0, 2);
    nlohmann::json out;
    stats.Write(out);
    EXPECT_EQ(out["frames"], 601);
    EXPECT_EQ(out["frames_with_physics_step"], 501);
    EXPECT_NEAR(out["ms_per_frame_median_with_physics_step"].get<double>(), 0.5, 0.0025);
    EXPECT_NEAR(out["ms_per_frame_median_without_physics_step"].get<double>(), 0.2, 0.001);
    EXPECT_EQ(out["frames_over_3x_median_after_first"], 1);
    ASSERT_TRUE(out["worst_frames_after_first"].is_array());
    ASSERT_EQ(out["worst_frames_after_first"].size(), App::FrameTimes::kWorstKept);
    EXPECT_EQ(out["worst_frames_after_first"][0]["frame"], 600);
    EXPECT_DOUBLE_EQ(out["worst_frames_after_first"][0]["ms"].get<double>(), 9.0);
    EXPECT_TRUE(out.contains("ms_per_frame_p99"));
    EXPECT_TRUE(out.contains("ms_per_frame_p99_9"));
}

// A run won early: most frames are of the stopped world behind the win screen, so the whole
// run's median is a stopped frame and ordinary play reads as spikes against it; the line from
// the frames with a running clock counts only the real spike.
TEST(RunStatsTest, SpikesAreAlsoCountedAgainstTheRunningClocksMedian) {
    App::RunStats stats;
    stats.AddFrame(20.0, 0, false);  // the first frame, set-up
    for (int i = 0; i < 400; ++i)
        stats.AddFrame(i % 2 ? 0.30 : 0.34, 1, true);
    stats.AddFrame(1.5, 1, true);  // the spike
    for (int i = 0; i < 600; ++i)
        stats.AddFrame(0.08, 0, false);
    nlohmann::json out;
    stats.Write(out);
    EXPECT_NEAR(out["ms_per_frame_median"].get<double>(), 0.08, 0.001);
    EXPECT_EQ(out["frames_over_3x_median_after_first"], 401);  // every frame of play
    EXPECT_NEAR(out["ms_per_frame_median_clock_running"].get<double>(), 0.34, 0.002);
    EXPECT_EQ(out["frames_over_3x_clock_running_median_after_first"], 1);
    // The figures measure the machine: a seeded summary compares without them.
    App::RunStats::EraseTimings(out);
    EXPECT_FALSE(out.contains("ms_per_frame_median_clock_running"));
    EXPECT_FALSE(out.contains("frames_over_3x_clock_running_median_after_first"));
}

#ifdef SNOUT_TEST_HAS_ALLOCATOR_HOOKS
std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void OnMalloc(const volatile void*, std::size_t size) {
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
}
void OnFree(const volatile void*) {}

// Ends the run on its third frame, however many were asked for.
class QuitSoon : public Engine::Component {
public:
    void Update() override {
        if (++frames_ == 3)
            Engine::Runtime::Current().Quit();
    }

private:
    int frames_ = 0;
};
#endif

// Ten million seconds are 600 million frames: nothing in proportion to that may be set aside
// before the run starts.
TEST(RunStatsTest, ALongRunReservesNothingUpFront) {
#ifndef SNOUT_TEST_HAS_ALLOCATOR_HOOKS
    GTEST_SKIP() << "needs the sanitizer's allocator hooks (the debug preset has them)";
#else
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    ASSERT_TRUE(installed);
    Content::RegisterAll();
    Engine::SceneManager::RegisterScene("quit-soon", [](Engine::Scene& s) {
        Engine::GameObject::Create("Quitter", &s)->AddComponent<QuitSoon>();
    });
    App::RunOptions o;
    o.headless = true;
    o.scene = "quit-soon";
    o.seconds = 1e7f;
    g_largest = 0;
    g_watching = true;
    ::testing::internal::CaptureStdout();
    const int rc = App::RunGame(o);
    const std::string out = ::testing::internal::GetCapturedStdout();
    g_watching = false;
    EXPECT_EQ(rc, 0);
    const auto summary = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << out;
    EXPECT_EQ(summary["frames"], 3);
    EXPECT_LT(g_largest.load(), std::size_t{64} << 20) << "largest single allocation";
#endif
}

}  // namespace
