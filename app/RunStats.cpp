/*
 * Gathers a run's statistics in two layers: a fixed-size histogram of frame times, and a collector
 * that feeds four such histograms and counts events from the level hub. Each frame enters the
 * histogram of all frames, one of the two for frames with or without a physics step, and a fourth
 * if the clock ran. Outcome, kills, cars and coins arrive through hub subscriptions, so they stay
 * at their starting values until attaching succeeds. Writing the summary only reads this state and
 * can be repeated.
 */
#include "app/RunStats.h"

#include <algorithm>
#include <cmath>

#include "game/Game/LevelRun/GameState.h"

namespace App {

// The negated test also sends NaN to bin 0, and the clamp comes before the cast so that a huge or
// infinite value never overflows int. For example 16.7 ms gives log(167000) / log(1.01), about
// 1208.6, so bin 1208.
int FrameTimes::BinOf(double ms) {
    if (!(ms > kLowestMs))
        return 0;
    const double bin = std::floor(std::log(ms / kLowestMs) / std::log(kBinRatio));
    return static_cast<int>(std::min<double>(bin, kBins - 1));
}

void FrameTimes::Add(double ms) {
    // A bad time is counted as 0 rather than dropped, so count_ stays equal to the number of calls
    // and the frame indices stay right.
    if (!std::isfinite(ms) || ms < 0)
        ms = 0;
    ++bins_[static_cast<std::size_t>(BinOf(ms))];
    best_ = count_ == 0 ? ms : std::min(best_, ms);
    worst_ = count_ == 0 ? ms : std::max(worst_, ms);
    if (count_ == 0)
        first_ = ms;
    // count_ is raised only at the end, so here it is the index of this frame, with the first
    // frame at 0. The strict comparison keeps the earlier of two equal frames.
    if (count_ > 0 && ms > worstAfterFirst_) {
        worstAfterFirst_ = ms;
        worstAfterFirstIndex_ = count_;
    }
    if (count_ > 0)
        KeepIfWorst(ms, count_);
    ++count_;
}

// One step of an insertion sort into the descending list. With 30, 20, 20 kept, a new 25 lands at
// slot 1, while a new 20 goes behind its equals to slot 3.
void FrameTimes::KeepIfWorst(double ms, std::uint64_t index) {
    std::size_t at = worstKept_;
    while (at > 0 && worstFrames_[at - 1].ms < ms)
        --at;
    if (at >= kWorstKept)
        return;
    // When the list is full, the shift starts at the last slot and overwrites the smallest entry;
    // otherwise it starts at the first free one.
    const std::size_t last = std::min(worstKept_, kWorstKept - 1);
    for (std::size_t i = last; i > at; --i)
        worstFrames_[i] = worstFrames_[i - 1];
    worstFrames_[at] = {ms, index};
    worstKept_ = std::min(worstKept_ + 1, kWorstKept);
}

double FrameTimes::median() const {
    return count_ == 0 ? 0 : ValueOfRank(count_ / 2);
}

// With 1000 frames and q = 0.99, wanted is 990 and the rank 989. The small subtraction keeps a
// product that rounding pushed just over a whole number from moving up one rank. For an even
// count, q = 0.5 picks the lower middle value, unlike median().
double FrameTimes::Quantile(double q) const {
    if (count_ == 0)
        return 0;
    q = std::isfinite(q) ? std::clamp(q, 0.0, 1.0) : 0.5;
    // The smallest value with at least the share q of the frames at or below it.
    const double wanted = std::ceil(q * static_cast<double>(count_) - 1e-9);
    const auto rank = static_cast<std::uint64_t>(std::max(wanted, 1.0)) - 1;
    return ValueOfRank(std::min(rank, count_ - 1));
}

// Walks the bins until the running total passes the rank, which callers keep below count_.
double FrameTimes::ValueOfRank(std::uint64_t rank) const {
    std::uint64_t seen = 0;
    int bin = 0;
    for (; bin < kBins; ++bin) {
        seen += bins_[static_cast<std::size_t>(bin)];
        if (seen > rank)
            break;
    }
    // The bin's geometric middle, within what was seen.
    const double middle = kLowestMs * std::pow(kBinRatio, bin + 0.5);
    // The clamp makes the answer exact when all frames took the same time, and keeps the end bins
    // from reporting a time outside the range seen.
    return std::clamp(middle, best_, worst_);
}

std::uint64_t FrameTimes::CountAfterFirstOver(double factor) const {
    if (count_ < 2)
        return 0;
    return CountAfterFirstAbove(factor * median());
}

std::uint64_t FrameTimes::CountAfterFirstAbove(double line) const {
    if (count_ < 2)
        return 0;
    // Whole bins above the line's bin, plus exact frames of the line's bin where they are kept.
    const int lineBin = BinOf(line);
    std::uint64_t over = 0;
    for (int bin = lineBin + 1; bin < kBins; ++bin)
        over += bins_[static_cast<std::size_t>(bin)];
    // The loop has counted the first frame too if its bin lies above the line's, so it is taken
    // out again; over is then at least 1 and cannot wrap.
    if (first_ > line && BinOf(first_) > lineBin)
        --over;
    return over;
}

using Quorvale::Game::GameState;

void RunStats::AddFrame(double ms, int physicsSteps, bool clockRan) {
    frames_.Add(ms);
    (physicsSteps > 0 ? withStep_ : withoutStep_).Add(ms);
    if (clockRan)
        clockRunning_.Add(ms);
}

// The current hub must be the one subscribed to. hub_ is only compared, never dereferenced, since
// that hub may be gone by now.
RunStats::~RunStats() {
    GameState* hub = GameState::instance();
    if (!attached_ || !hub || hub != hub_)
        return;
    hub->Win.UnsubscribeAll(this);
    hub->Lose.UnsubscribeAll(this);
    hub->BotKill.UnsubscribeAll(this);
    hub->CarDestroyed.UnsubscribeAll(this);
    hub->CoinPicked.UnsubscribeAll(this);
}

bool RunStats::Attach() {
    if (attached_)
        return true;
    GameState* hub = GameState::instance();
    if (!hub)
        return false;
    // The handlers below capture this, so the object must stay at its address while it is
    // subscribed.
    hub_ = hub;
    attached_ = true;
    // The first ending counts; later ones repeat it.
    hub->Win.Subscribe(this, [this] {
        if (outcome_ == "running")
            outcome_ = "win";
    });
    hub->Lose.Subscribe(this, [this] {
        if (outcome_ == "running")
            outcome_ = "lose";
    });
    hub->BotKill.Subscribe(this, [this](const std::string&) { ++kills_; });
    hub->CarDestroyed.Subscribe(this, [this] { ++cars_; });
    hub->CoinPicked.Subscribe(this, [this] { ++coins_; });
    return true;
}

// The names must match those in Write: a new machine-dependent field there needs its key here too.
// Frame counts such as frames_with_physics_step stay.
void RunStats::EraseTimings(nlohmann::json& summary) {
    for (const char* key :
         {"ms_per_frame_median", "ms_per_frame_worst", "ms_per_frame_worst_after_first",
          "worst_frame_after_first", "ms_per_frame_p99", "ms_per_frame_p99_9",
          "frames_over_3x_median_after_first", "worst_frames_after_first",
          "ms_per_frame_median_with_physics_step", "ms_per_frame_median_without_physics_step",
          "ms_per_frame_median_clock_running", "frames_over_3x_clock_running_median_after_first"})
        summary.erase(key);
}

void RunStats::Write(nlohmann::json& out) const {
    GameState* hub = GameState::instance();
    out["outcome"] = attached_ ? outcome_ : "no-level";
    // The score is read from the hub at this moment, not collected, so it is 0 once the hub is
    // gone.
    out["score"] = hub ? hub->Scores() : 0;
    out["kills"] = kills_;
    out["cars"] = cars_;
    out["coins"] = coins_;
    out["frames"] = frames_.count();
    out["ms_per_frame_median"] = frames_.median();
    out["ms_per_frame_worst"] = frames_.worst();
    out["ms_per_frame_worst_after_first"] = frames_.worstAfterFirst();
    out["worst_frame_after_first"] = frames_.worstAfterFirstIndex();
    out["ms_per_frame_p99"] = frames_.Quantile(0.99);
    out["ms_per_frame_p99_9"] = frames_.Quantile(0.999);
    out["frames_over_3x_median_after_first"] = frames_.CountAfterFirstOver(3.0);
    nlohmann::json worst = nlohmann::json::array();
    for (std::size_t i = 0; i < frames_.worstFramesKept(); ++i)
        worst.push_back(
            {{"frame", frames_.worstFrames()[i].index}, {"ms", frames_.worstFrames()[i].ms}});
    out["worst_frames_after_first"] = std::move(worst);
    out["frames_with_physics_step"] = withStep_.count();
    out["ms_per_frame_median_with_physics_step"] = withStep_.median();
    out["ms_per_frame_median_without_physics_step"] = withoutStep_.median();
    out["ms_per_frame_median_clock_running"] = clockRunning_.median();
    // The line comes from the running-clock frames but is applied to all frames. Without any such
    // frame the median is 0, and a line of 0 would count nearly every frame as a spike.
    out["frames_over_3x_clock_running_median_after_first"] =
        clockRunning_.count() > 0 ? frames_.CountAfterFirstAbove(3.0 * clockRunning_.median()) : 0;
}

}  // namespace App
