#include "app/RunStats.h"

#include <algorithm>
#include <cmath>

#include "game/Game/LevelRun/GameState.h"

namespace App {

int FrameTimes::BinOf(double ms) {
    if (!(ms > kLowestMs))
        return 0;
    const double bin = std::floor(std::log(ms / kLowestMs) / std::log(kBinRatio));
    return static_cast<int>(std::min<double>(bin, kBins - 1));
}

void FrameTimes::Add(double ms) {
    if (!std::isfinite(ms) || ms < 0)
        ms = 0;
    ++bins_[static_cast<std::size_t>(BinOf(ms))];
    best_ = count_ == 0 ? ms : std::min(best_, ms);
    worst_ = count_ == 0 ? ms : std::max(worst_, ms);
    if (count_ > 0 && ms > worstAfterFirst_) {
        worstAfterFirst_ = ms;
        worstAfterFirstIndex_ = count_;
    }
    ++count_;
}

double FrameTimes::median() const {
    if (count_ == 0)
        return 0;
    // The value of rank count/2 (counted from 0) in sorted order.
    const std::uint64_t rank = count_ / 2;
    std::uint64_t seen = 0;
    int bin = 0;
    for (; bin < kBins; ++bin) {
        seen += bins_[static_cast<std::size_t>(bin)];
        if (seen > rank)
            break;
    }
    // The bin's geometric middle, within what was seen.
    const double middle = kLowestMs * std::pow(kBinRatio, bin + 0.5);
    return std::clamp(middle, best_, worst_);
}

using Quorvale::Game::GameState;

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

void RunStats::Write(nlohmann::json& out) const {
    GameState* hub = GameState::instance();
    out["outcome"] = attached_ ? outcome_ : "no-level";
    out["score"] = hub ? hub->Scores() : 0;
    out["kills"] = kills_;
    out["cars"] = cars_;
    out["coins"] = coins_;
    out["frames"] = frames_.count();
    out["ms_per_frame_median"] = frames_.median();
    out["ms_per_frame_worst"] = frames_.worst();
    out["ms_per_frame_worst_after_first"] = frames_.worstAfterFirst();
    out["worst_frame_after_first"] = frames_.worstAfterFirstIndex();
}

}  // namespace App
