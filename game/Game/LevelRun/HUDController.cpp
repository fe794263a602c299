/*
 * Keeps the HUD in step with the run through events: money and health changes redraw their widgets
 * at once, while kills, destroyed cars, scores and picked coins redraw the objective line a frame
 * later. OnEnable subscribes to the money and the player, Start to the hub, and OnDisable undoes
 * all of it. The sources are remembered in money_, subscribedPlayer_ and hub_, so that
 * unsubscribing reaches the same objects that were subscribed to. The countdown is a coroutine
 * that ends by reporting to the hub.
 */
#include "game/Game/LevelRun/HUDController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Data/MoneyData.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/GameTime.h"
#include "game/Game/Player/CharacterStats.h"

namespace Quorvale::Game {
namespace {

// Gives null when there is no GameData instance or it holds no money, so callers have to test the
// result.
std::shared_ptr<Data::MoneyData> CurrentMoney() {
    Data::GameData* data = Data::GameData::Instance();
    return data ? data->moneyData : nullptr;
}

}  // namespace

void HUDController::OnEnable() {
    if (auto money = CurrentMoney()) {
        // Held weakly, so the HUD does not keep the money data alive. OnDisable unsubscribes from
        // this very object, even if GameData holds another by then.
        money_ = money;
        money->MoneyChanged.Subscribe(this, &HUDController::ChangeCoinsText);
    }
    if (CharacterStats* stats = player.get()) {
        subscribedPlayer_ = stats;
        stats->HealthChanged.Subscribe(this, &HUDController::ChangeHealthBar);
    }
}

void HUDController::Start() {
    Data::GameData* data = Data::GameData::Instance();
    level = (data && data->levelData) ? data->levelData->CurrentLevel() : nullptr;
    // Both widgets are drawn once by hand, because the events report only later changes.
    ChangeCoinsText();
    ChangeHealthBar();
    if (Engine::UI::Text* timer = levelTimerText.get())
        timer->gameObject()->SetActive(false);
    SubscribeHub();
    StartCoroutine(RefreshOnNextFrame());
}

void HUDController::OnDisable() {
    if (auto money = money_.lock())
        money->MoneyChanged.Unsubscribe(this, &HUDController::ChangeCoinsText);
    money_.reset();
    if (CharacterStats* stats = subscribedPlayer_.get())
        stats->HealthChanged.Unsubscribe(this, &HUDController::ChangeHealthBar);
    subscribedPlayer_ = nullptr;
    UnsubscribeHub();
    // Ends a running countdown too, so a HUD disabled before zero does not report TimeIsUp.
    StopAllCoroutines();
}

void HUDController::SubscribeHub() {
    // Drops the earlier subscription first, so a repeated call does not register the handlers
    // twice.
    UnsubscribeHub();
    hub_ = GameState::instance();
    GameState* hub = hub_.get();
    if (!hub)
        return;
    // The cast picks the overload, as ChangeLevelTextState exists with and without the bot's name.
    // UnsubscribeHub has to name the same one for each event.
    hub->BotKill.Subscribe(this, static_cast<void (HUDController::*)(const std::string&)>(
                                     &HUDController::ChangeLevelTextState));
    hub->CarDestroyed.Subscribe(
        this, static_cast<void (HUDController::*)()>(&HUDController::ChangeLevelTextState));
    hub->LevelScoresChanged.Subscribe(this, &HUDController::Instance_LevelScoresChanged);
    hub->CoinPicked.Subscribe(
        this, static_cast<void (HUDController::*)()>(&HUDController::ChangeLevelTextState));
}

void HUDController::UnsubscribeHub() {
    GameState* hub = hub_.get();
    if (!hub)
        return;
    hub->BotKill.Unsubscribe(this, static_cast<void (HUDController::*)(const std::string&)>(
                                       &HUDController::ChangeLevelTextState));
    hub->CarDestroyed.Unsubscribe(
        this, static_cast<void (HUDController::*)()>(&HUDController::ChangeLevelTextState));
    hub->LevelScoresChanged.Unsubscribe(this, &HUDController::Instance_LevelScoresChanged);
    hub->CoinPicked.Unsubscribe(
        this, static_cast<void (HUDController::*)()>(&HUDController::ChangeLevelTextState));
    hub_ = nullptr;
}

void HUDController::ChangeCoinsText() {
    Engine::UI::Text* text = coinsText.get();
    if (!text)
        return;
    // When no subscribed money is left, GameData is asked again; with none there either, the text
    // shows 0.
    auto money = money_.lock();
    if (!money)
        money = CurrentMoney();
    text->SetText(std::to_string(money ? money->Money() : 0));
}

void HUDController::ChangeHealthBar() {
    CharacterStats* stats = player.get();
    if (!stats)
        return;
    const float health = stats->Health();
    // Tested before the bar is looked up, so the death reaches the hub even when no health image
    // is set.
    if (health <= 0) {
        if (GameState* hub = GameState::instance())
            hub->CharDied();
    }
    Engine::UI::Image* bar = healthImage.get();
    if (!bar)
        return;
    const float maxHealth = stats->MaxHealth();
    if (maxHealth <= 0) {
        // No meaningful fraction: full while alive, empty once dead.
        if (!warnedNoMaxHealth_) {
            warnedNoMaxHealth_ = true;
            Engine::Log::Warning("HUDController: the player's MaxHealth is not above 0");
        }
        bar->SetFillAmount(health > 0 ? 1.0f : 0.0f);
        return;
    }
    // With 30 health out of 120 the bar is filled to 0.25.
    bar->SetFillAmount(health / maxHealth);
}

void HUDController::ChangeLevelTextState() {
    StartCoroutine(RefreshOnNextFrame());
}

void HUDController::ChangeLevelTextState(const std::string& /*nameKilledBot*/) {
    StartCoroutine(RefreshOnNextFrame());
}

void HUDController::Instance_LevelScoresChanged(int /*obj*/) {
    StartCoroutine(RefreshOnNextFrame());
}

Engine::Routine HUDController::RefreshOnNextFrame() {
    // The wait lets the other listeners of the same event finish, so GetLevelInfo sees what they
    // changed in that frame.
    co_await Engine::NextFrame();
    Engine::UI::Text* text = levelStateText.get();
    if (!text)
        co_return;
    if (!level) {
        if (!warnedNoLevel_) {
            warnedNoLevel_ = true;
            Engine::Log::Warning("HUDController: no current level; the objective line stays empty");
        }
        text->SetText("");
        co_return;
    }
    text->SetText(level->GetLevelInfo());
}

void HUDController::StartTimer(float time) {
    StartCoroutine(CountDown(time));
}

Engine::Routine HUDController::CountDown(float time) {
    co_await Engine::NextFrame();
    auto show = [this](float seconds) {
        if (Engine::UI::Text* timer = levelTimerText.get()) {
            timer->gameObject()->SetActive(true);
            timer->SetText(GameTime(seconds).ToString());
        }
    };
    show(time);
    // A time of 3 shows 3, 2, 1 and 0 seconds and reports the end after three waits. A time of 0
    // is shown once and reported without a one-second wait.
    while (time > 0) {
        co_await Engine::WaitSeconds(1);
        time -= 1;
        show(time);
    }
    if (GameState* hub = GameState::instance())
        hub->TimeIsUp();
}

}  // namespace Quorvale::Game
