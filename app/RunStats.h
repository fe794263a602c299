#pragma once
// Counts what happens in a level run for the runner's summary: outcome, score, kills, cars,
// coins, as the level-run hub reports them, and the time each frame took.
//
// Everything kept is bounded, whatever the length of the run: frame times go into a histogram
// of fixed size, from which the median and percentiles are read; the worst few are kept aside.
#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace App {

// Frame times in milliseconds: the count, the worst, the median and high percentiles to within
// half a percent, and the few worst frames after the first with their indices. The histogram's
// bins are 1 % wide on a log scale from kLowestMs to kHighestMs; times outside fall into the
// end bins (the worst ones are kept exactly).
class FrameTimes {
public:
    static constexpr double kLowestMs = 1e-4;
    static constexpr double kHighestMs = 1e6;
    static constexpr double kBinRatio = 1.01;
    static constexpr std::size_t kWorstKept = 5;

    struct Frame {
        double ms = 0;
        std::uint64_t index = 0;
    };

    void Add(double ms);
    std::uint64_t count() const { return count_; }
    double worst() const { return worst_; }
    // The worst frame but the first (which sets everything up), and its index.
    double worstAfterFirst() const { return worstAfterFirst_; }
    std::uint64_t worstAfterFirstIndex() const { return worstAfterFirstIndex_; }
    // The middle value (the upper one of an even count); 0 without frames.
    double median() const;
    // The smallest frame time with at least the share q of the frames at or below it (0.99:
    // the 99th percentile); 0 without frames.
    double Quantile(double q) const;
    // Frames after the first that took more than factor times the median: the spikes a player
    // feels. Frames in the 1 % bin that holds the line are left out.
    std::uint64_t CountAfterFirstOver(double factor) const;
    // The same against a line given in milliseconds.
    std::uint64_t CountAfterFirstAbove(double lineMs) const;
    // The worst frames after the first, worst first (at most kWorstKept; ties keep the earlier).
    const std::array<Frame, kWorstKept>& worstFrames() const { return worstFrames_; }
    std::size_t worstFramesKept() const { return worstKept_; }

private:
    static constexpr int kBins = 2316;  // ceil(log(kHighestMs / kLowestMs) / log(kBinRatio))
    static int BinOf(double ms);
    double ValueOfRank(std::uint64_t rank) const;  // counted from 0 in sorted order
    void KeepIfWorst(double ms, std::uint64_t index);

    std::array<std::uint64_t, kBins> bins_{};
    std::uint64_t count_ = 0;
    double best_ = 0, worst_ = 0, first_ = 0, worstAfterFirst_ = 0;
    std::uint64_t worstAfterFirstIndex_ = 0;
    std::array<Frame, kWorstKept> worstFrames_{};
    std::size_t worstKept_ = 0;
};

class RunStats {
public:
    ~RunStats();
    // Subscribes to the scene's hub once it exists; call every frame until it returns true.
    bool Attach();
    // A frame's time, how many fixed physics steps it ran and whether the game clock ran in
    // it: a frame with a step and one without cost different amounts by nature, so each kind
    // gets its own median as well. A run that ends early spends most of its frames on a
    // stopped world (behind the win screen), whose median is no measure of play: the spikes
    // are counted against the median of the frames with a running clock too.
    void AddFrame(double ms, int physicsSteps, bool clockRan = true);
    const FrameTimes& frames() const { return frames_; }
    const FrameTimes& framesWithStep() const { return withStep_; }
    const FrameTimes& framesWithoutStep() const { return withoutStep_; }
    void Write(nlohmann::json& out) const;
    // Takes out of a written summary the fields that measure the machine (frame times and
    // where the slowest frames fell), leaving what a seed must repeat exactly.
    static void EraseTimings(nlohmann::json& summary);

private:
    std::string outcome_ = "running";
    int kills_ = 0, cars_ = 0, coins_ = 0;
    bool attached_ = false;
    void* hub_ = nullptr;
    FrameTimes frames_, withStep_, withoutStep_, clockRunning_;
};

}  // namespace App
