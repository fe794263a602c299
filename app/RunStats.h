#pragma once
// Counts what happens in a level run for the runner's summary: outcome, score, kills, cars,
// coins, as the level-run hub reports them, and the time each frame took.
//
// Everything kept is bounded, whatever the length of the run: frame times go into a histogram
// of fixed size, from which the median is read.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace App {

// Frame times in milliseconds: the count, the worst and a median to within half a percent.
// The histogram's bins are 1 % wide on a log scale from kLowestMs to kHighestMs; times outside
// fall into the end bins (the worst is kept exactly).
class FrameTimes {
public:
    static constexpr double kLowestMs = 1e-4;
    static constexpr double kHighestMs = 1e6;
    static constexpr double kBinRatio = 1.01;

    void Add(double ms);
    std::uint64_t count() const { return count_; }
    double worst() const { return worst_; }
    // The worst frame but the first (which sets everything up), and its index.
    double worstAfterFirst() const { return worstAfterFirst_; }
    std::uint64_t worstAfterFirstIndex() const { return worstAfterFirstIndex_; }
    // The middle value (the upper one of an even count); 0 without frames.
    double median() const;

private:
    static constexpr int kBins = 2316;  // ceil(log(kHighestMs / kLowestMs) / log(kBinRatio))
    static int BinOf(double ms);

    std::array<std::uint64_t, kBins> bins_{};
    std::uint64_t count_ = 0;
    double best_ = 0, worst_ = 0, worstAfterFirst_ = 0;
    std::uint64_t worstAfterFirstIndex_ = 0;
};

class RunStats {
public:
    ~RunStats();
    // Subscribes to the scene's hub once it exists; call every frame until it returns true.
    bool Attach();
    void AddFrame(double ms) { frames_.Add(ms); }
    const FrameTimes& frames() const { return frames_; }
    void Write(nlohmann::json& out) const;

private:
    std::string outcome_ = "running";
    int kills_ = 0, cars_ = 0, coins_ = 0;
    bool attached_ = false;
    void* hub_ = nullptr;
    FrameTimes frames_;
};

}  // namespace App
