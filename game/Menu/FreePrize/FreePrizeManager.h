#pragma once
// The free prize: once an hour the player may claim a random amount of money. The panel's
// icon and background fill as the hour passes, a text shows the time left, and the claim
// button works once the hour is full. The time of the last claim is kept in the preferences
// ("freePrize", always UTC, in the one format the preference rules accept, "MM/dd/yyyy
// HH:mm:ss"), so the hour runs on while the game is closed and a time zone or daylight-saving
// change moves nothing.
//
// The stored time is trusted only as far as it makes sense: an unreadable value counts as
// absent (the prize is ready) and a value in the future, as after the clock was set back,
// counts as now (a full hour from now); both are logged. A claim checks the hour again and
// disables the button at once, so two quick clicks, or a click on the paused game where the
// display does not tick, never pay twice.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Data/PreferenceRules.h"

namespace Quorvale::Menu::FreePrize {

class FreePrizeManager : public Engine::Component {
public:
    using Clock = std::chrono::system_clock;

    static constexpr const char* kPreferencesKey = Data::PreferenceRules::kFreePrizeKey;
    static constexpr int REWARD_TIME_SECONDS = 3600;

    void Start() override;

    // Fills both images with `part` of the hour and shows `textTime`.
    void SetGUI(float part, const std::string& textTime);
    // Claims the prize when the hour is full (checked again here).
    void ShowPrize();
    // One pass of the timer: redraws the panel and enables the button when the hour is full.
    void Tick();

    // The time of the last claim: the stored one, or an hour ago when none (readable) is
    // stored.
    Clock::time_point LastReward() const;
    void SetLastReward(Clock::time_point when);
    // Seconds from the last claim to now (negative when the stored time lies ahead).
    double ElapsedSeconds() const;
    bool PrizeReady() const { return ElapsedSeconds() >= REWARD_TIME_SECONDS; }

    static std::string FormatUtc(Clock::time_point when);
    static std::optional<Clock::time_point> ParseUtc(const std::string& text);

    int LastPrize() const { return lastPrize_; }

    int minPrize = 20;
    int maxPrize = 60;  // excluded
    // Designer-set.
    Engine::Ref<Engine::UI::Image> imageBackground;
    Engine::Ref<Engine::UI::Image> freePrizeIcon;
    Engine::Ref<Engine::UI::Text> timeRewardText;
    Engine::Ref<Engine::GameObject> rewardObject;
    Engine::Ref<Engine::UI::Button> getRewardButton;
    Engine::Ref<Engine::UI::Text> prizeText;
    Engine::Ref<Engine::UI::Button> closePrizeMenuButton;

    // The wall clock; tests replace it.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };

private:
    Engine::Routine StartTimer();
    void SetButtonReady(bool ready);

    int lastPrize_ = 0;
    bool pulsing_ = false;
};

}  // namespace Quorvale::Menu::FreePrize
