/*
 * Pays a random sum of money at most once per full hour and shows the progress towards the next
 * claim. A coroutine calls Tick each second, which derives the fill, the text and the button state
 * from the time elapsed since the stored claim. ShowPrize tests the same elapsed time, restarts
 * the hour, pays, saves and redraws. The stored preference is the shared state: it is read afresh
 * at each check and not cached in a member.
 */
#include "game/Menu/FreePrize/FreePrizeManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/ui/Tween.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/PreferenceRules.h"
#include "game/Data/SaveData.h"
#include "game/Game/LevelRun/GameTime.h"

namespace Quorvale::Menu::FreePrize {

namespace {
// The button grows to 1.1 times its size in half a second and shrinks back in the next half.
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.5f;
}  // namespace

void FreePrizeManager::Start() {
    if (auto* claim = getRewardButton.get()) {
        claim->onClick.AddListenerWhileAlive(this, [](FreePrizeManager& m) { m.ShowPrize(); });
    }
    if (auto* close = closePrizeMenuButton.get()) {
        close->onClick.AddListenerWhileAlive(this, [](FreePrizeManager& m) {
            if (Engine::GameObject* window = m.rewardObject.get()) {
                window->SetActive(false);
            }
        });
    }
    StartCoroutine(StartTimer());
}

Engine::Routine FreePrizeManager::StartTimer() {
    for (;;) {
        // Ticking before the first wait draws the panel at once instead of a second late.
        Tick();
        // Real time: the countdown goes on while a screen holds the game paused.
        co_await Engine::WaitRealSeconds(1.0f);
    }
}

void FreePrizeManager::Tick() {
    double elapsed = ElapsedSeconds();
    if (elapsed < 0) {
        Engine::Log::Warning(
            "Free prize: the last prize time lies in the future (the clock "
            "was set back); the hour starts again now");
        // Writing the present time makes the next pass count up from about zero; leaving the
        // future time would block the prize until the clock caught up with it.
        SetLastReward(now());
        SetButtonReady(false);
        return;
    }
    // The cap keeps the fill at 1 or below and the time left at 0 or above. After 900 seconds the
    // fill is 0.25 with 2700 seconds left; after 5400 the cap gives 3600, fill 1 and 0 left.
    elapsed = std::min(elapsed, static_cast<double>(REWARD_TIME_SECONDS));
    const Game::GameTime left(static_cast<float>(REWARD_TIME_SECONDS - elapsed));
    const bool zero = left.Minutes() == 0 && left.Seconds() == 0;
    SetGUI(static_cast<float>(elapsed / REWARD_TIME_SECONDS),
           zero ? std::string() : left.ToString());
    SetButtonReady(elapsed >= REWARD_TIME_SECONDS);
}

void FreePrizeManager::SetGUI(float part, const std::string& textTime) {
    for (auto* image : {imageBackground.get(), freePrizeIcon.get()}) {
        if (image != nullptr) {
            image->SetFillAmount(part);
        }
    }
    if (auto* text = timeRewardText.get()) {
        text->SetText(textTime);
    }
}

void FreePrizeManager::ShowPrize() {
    // The button state can be up to a tick old, so the hour is measured again here.
    if (!PrizeReady()) {
        Engine::Log::Warning("Free prize: a claim before the hour is full is refused");
        SetButtonReady(false);
        return;
    }
    SetButtonReady(false);
    if (Engine::GameObject* window = rewardObject.get()) {
        window->SetActive(true);
    }
    // Restarting the hour before paying makes a second call fail the check above.
    SetLastReward(now());
    // The upper limit is excluded, so 20 and 60 give 20 to 59. Equal or reversed limits give
    // minPrize.
    const int prize = maxPrize > minPrize ? Engine::Random::Range(minPrize, maxPrize) : minPrize;
    lastPrize_ = prize;
    Data::GameData* game = Data::GameData::Instance();
    if (game != nullptr && game->moneyData) {
        game->moneyData->SetMoney(game->moneyData->Money() + prize);
    }
    if (auto* text = prizeText.get()) {
        text->SetText(std::to_string(prize));
    }
    // The save follows the payment so that it includes the new balance.
    if (game != nullptr) {
        if (Data::SaveData* save = game->saveData.get()) {
            save->Save();
        }
    }
    // Redraws now, so the emptied panel does not wait for the next second.
    Tick();
}

void FreePrizeManager::SetButtonReady(bool ready) {
    Engine::UI::Button* claim = getRewardButton.get();
    if (claim == nullptr) {
        return;
    }
    claim->SetInteractable(ready);
    // Tick calls this each second, so the animation is touched only when readiness changes;
    // otherwise the pulse would restart on every tick.
    if (ready == pulsing_) {
        return;
    }
    pulsing_ = ready;
    Engine::Transform* t = claim->transform();
    // The running pulse is stopped before the scale is reset, or it could leave the button
    // enlarged.
    Engine::UI::Tweens::KillAll(t);
    t->SetLocalScale({1, 1, 1});
    if (ready) {
        Engine::UI::Tweens::Scale(t, {kPulseScale, kPulseScale, 1}, kPulseSeconds)
            ->SetRealTime()
            .SetEase(Engine::UI::Ease::InOutSine)
            .SetLoops(-1, Engine::UI::LoopType::PingPong);
    }
}

FreePrizeManager::Clock::time_point FreePrizeManager::LastReward() const {
    const Clock::time_point hourAgo = now() - std::chrono::seconds(REWARD_TIME_SECONDS);
    if (!Engine::Preferences::HasKey(kPreferencesKey)) {
        return hourAgo;
    }
    const std::string stored = Engine::Preferences::GetString(kPreferencesKey);
    if (auto when = ParseUtc(stored)) {
        return *when;
    }
    Engine::Log::Warning("Free prize: the stored last prize time '" + stored +
                         "' cannot be read; treated as absent");
    // Missing and unreadable values give the same answer, and nothing is written back here.
    return hourAgo;
}

void FreePrizeManager::SetLastReward(Clock::time_point when) {
    Engine::Preferences::SetString(kPreferencesKey, FormatUtc(when));
}

double FreePrizeManager::ElapsedSeconds() const {
    // A duration in double keeps fractions of a second and the sign.
    return std::chrono::duration<double>(now() - LastReward()).count();
}

// Fractions of a second are dropped, as the text holds whole seconds.
std::string FreePrizeManager::FormatUtc(Clock::time_point when) {
    const std::time_t t = Clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &utc);
    return buffer;
}

std::optional<FreePrizeManager::Clock::time_point> FreePrizeManager::ParseUtc(
    const std::string& text) {
    if (!Data::PreferenceRules::IsStoredDateTime(text)) {
        return std::nullopt;
    }
    std::tm utc{};
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d", &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_year, &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6) {
        return std::nullopt;
    }
    // tm counts years from 1900 and months from 0, so 2000 becomes 100 and December becomes 11.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm reads the fields as UTC, matching gmtime_r. It carries excess fields over instead of
    // refusing them: hour 25 becomes 01 of the next day, so the text formatted back differs from
    // the input.
    const std::time_t t = timegm(&utc);
    if (t == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    const Clock::time_point when = Clock::from_time_t(t);
    // Only the canonical spelling of a real moment reads back (no "02-30", no "25:00").
    if (FormatUtc(when) != text) {
        return std::nullopt;
    }
    return when;
}

}  // namespace Quorvale::Menu::FreePrize
