#include "app/RunStats.h"

#include "game/Game/LevelRun/GameState.h"

namespace App {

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
}

}  // namespace App
