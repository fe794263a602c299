#pragma once
// Plays the campaign as a player meets it: from the menu it opens the level menu and starts
// the first level not yet won, the autoplay bot plays it, the win screen goes back to the menu
// (a reward video first, when one is offered), a lost level is restarted, and between levels
// the money goes into the upgrade shop, and what is left into the customization shop (the
// first item of each category the money covers, worn at once). Every press is a tap through the UI
// on a button found by its object name, looked up afresh each time, so screens that are not built
// yet are skipped. House ads are closed (interstitials) or watched to the end (videos) unless a
// script answers them.
//
// Without `drive` it only watches: a replayed recording keeps the same table.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"

namespace Quorvale::Game {
class GameState;
}

namespace Content {

class CampaignBot : public Engine::SceneSystem {
public:
    // Tuning.
    float lookSeconds = 0.4f;           // real seconds between two taps (screens open, tweens run)
    float endLookSeconds = 1.0f;        // how long the win or lose screen is looked at
    int maxAttempts = 8;                // a level lost this often stops the campaign
    float untimedAttemptSeconds = 300;  // game seconds before an untimed attempt is restarted

    explicit CampaignBot(bool drive);
    ~CampaignBot() override;

    static constexpr int kOrder = -960;  // after input polling, before the autoplay bot
    int Order() const override { return kOrder; }
    void EarlyFrame() override;

    // Every level of the catalogue is won.
    bool Complete() const;
    // Nothing more will happen: complete, or stopped on a level it cannot win.
    bool Finished() const { return finished_; }
    // The table: one entry per catalogue level, and how the run ended.
    void Write(nlohmann::json& out) const;

private:
    struct LevelRecord {
        std::string outcome = "unplayed";  // won, lost, timeout, unplayed
        int attempts = 0;
        int score = 0;
        double seconds = 0;  // game seconds over all attempts
        int reward = 0;
        int money = 0;  // after the level (and its reward video)
    };
    void InMenu();
    void InLevel(Quorvale::Game::GameState& hub);
    bool HandleAds();
    bool Shop();
    bool Dress();
    // Owned items that are not the free starters, and what they cost.
    struct Wardrobe {
        int items = 0;
        int value = 0;
    };
    static Wardrobe Owned();
    bool Tap(const char* name, const Engine::GameObject* under = nullptr);
    void Stop(const std::string& why);
    int NextLevel() const;
    int Money() const;
    LevelRecord& Record(int index);

    bool drive_;
    bool finished_ = false;
    std::string stopped_;
    std::vector<LevelRecord> levels_;
    Engine::Ref<Quorvale::Game::GameState> hub_;
    int firstLevel_ = -1;    // the first level not won when the run started
    int level_ = -1;         // catalogue index of the running attempt
    bool ended_ = false;     // the running attempt has its outcome
    bool timedOut_ = false;  // the running attempt is being restarted for taking too long
    float attemptSeconds_ = 0;
    float wait_ = 0;      // real seconds until the next tap
    float endShown_ = 0;  // real seconds the end screen has been up
    bool rewardTried_ = false;
    bool shopDone_ = false;
    int shopTaps_ = 0;
    bool menuRewardsTried_ = false;
    bool dressDone_ = false;
    int dressTaps_ = 0;
    int dressRow_ = 0;        // the category being browsed
    int dressSteps_ = 0;      // arrow taps in that category
    std::string dressFirst_;  // the item it was on before the first tap
    Wardrobe ownedAtStart_;
    int upgradesBought_ = 0;
    int spent_ = 0;
    int money_ = 0;  // at the start of the frame, to price a purchase
};

}  // namespace Content
