/*
 * Serves as the meeting point of a level run: callers report what happened and it raises the
 * matching event for its subscribers. Start shows the level's description, hands this hub to the
 * current level and may show an ad break. Score reports go out through ScoresChanged and the new
 * total comes back through SetScores. Endings pass through RaiseWin or RaiseLose, which remember
 * the first one.
 */
#include "game/Game/LevelRun/GameState.h"

#include <cmath>
#include <limits>

#include "game/Ad/AdBreakScreen.h"
#include "game/Ad/AdController.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/HUDController.h"
#include "game/Game/LevelRun/Tutorial.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Police/PoliceController.h"

namespace Quorvale::Game {
namespace {
constexpr float kFlyingLevelJetpackSeconds = 600.0f;
constexpr float kBazookaLevelSeconds = 180.0f;

// Truncation toward zero; amounts beyond the int range saturate instead of overflowing.
int TruncateToInt(float v) {
    if (std::isnan(v))
        return 0;
    // As a float, the int maximum rounds up to 2147483648, so >= also catches that value, which
    // would overflow the cast.
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

void GameState::Awake() {
    // Must be set before GUIComboCounter::Start reads it, or score reports find no counter.
    instance_ = this;
    firstOutcome = Outcome::None;
    SetScores(0);
    levelWithTimer = false;
}

void GameState::Start() {
    auto* data = Data::GameData::Instance();
    Data::Levels::Level* level =
        (data && data->levelData) ? data->levelData->CurrentLevel() : nullptr;
    if (!level)
        Engine::Log::Warning("GameState: no current level; the run starts without an objective");
    if (gameMessage && level && !level->description.empty())
        gameMessage->ShowSequenceWithPause(level->description, "", 0);
    currentLevel = level;
    if (currentLevel)
        currentLevel->Listen(this);
    ShowInterstitialMobileAd();
}

void GameState::OnDisable() {
    if (currentLevel)
        currentLevel->Unlisten();
}

void GameState::AddScores(int amount) {
    // The total is not changed here: GUIComboCounter multiplies the report by its combo and calls
    // SetScores. With a multiplier of 1.5, 5 points become 7.5 and are reported as 7; at combo 3
    // the total grows by 21.
    ScoresChanged.Raise(TruncateToInt(scoresMultilplier * static_cast<float>(amount)));
}

void GameState::GotCoin() {
    CoinPicked.Raise();
}

void GameState::AddBotKilled(const std::string& killedBotName) {
    BotKill.Raise(killedBotName);
}

void GameState::AddCarDestroyed() {
    CarDestroyed.Raise();
}

void GameState::CharDied() {
    RaiseLose();
}

void GameState::LevelFinished() {
    RaiseWin();
}

void GameState::RaiseWin() {
    // Recorded before the event so that handlers can already read it. The event is raised even
    // after an earlier ending, and the end screens filter it through FirstOutcome.
    if (firstOutcome == Outcome::None)
        firstOutcome = Outcome::Won;
    Win.Raise();
}

void GameState::RaiseLose() {
    if (firstOutcome == Outcome::None)
        firstOutcome = Outcome::Lost;
    Lose.Raise();
}

void GameState::StartTimer(float time, bool winWhenUp) {
    // Stored before the countdown starts, because TimeIsUp reads it to choose between win and
    // loss.
    whenTimeIsUpWin = winWhenUp;
    if (!hud) {
        Engine::Log::Warning("GameState: no HUD to run the level countdown");
        return;
    }
    hud->StartCoroutine(hud->CountDown(time));
}

void GameState::TimeIsUp() {
    if (whenTimeIsUpWin)
        RaiseWin();
    else
        RaiseLose();
}

void GameState::ActivePoliceStars(int stars) {
    if (police)
        police->SetStars(stars);
    else
        Engine::Log::Warning("GameState: no police in the scene; the forced stars are skipped");
}

void GameState::ActivateJetpack() {
    StartCoroutine(EnableFlyAfterOneFrame());
}

void GameState::ActivateBazooka() {
    StartCoroutine(EnableBazookaAfterOneFrame());
}

void GameState::AddHealth(float v) {
    if (player)
        player->AddHealth(v);
}

void GameState::StartTutorial() {
    if (tutorial)
        tutorial->StartCoroutine(tutorial->StartTutorial());
}

void GameState::ShowInterstitialMobileAd() {
    auto* ads = Ad::AdController::Instance();
    const bool loaded = ads && ads->ad && ads->ad->InterstitialLoaded();
    // A development build goes on without a loaded ad, so the break screen can be seen there.
    if (!loaded && !Engine::BuildInfo::isDevelopmentBuild())
        return;
    if (!adBreak)
        return;
    // The callback looks the controller up afresh, since in a development build there may be none
    // at this point.
    adBreak->Show([] {
        if (auto* controller = Ad::AdController::Instance())
            controller->ShowInterstitial();
    });
}

void GameState::SetScores(int value) {
    // Stored before the event, so a listener calling Scores() gets the new total.
    scores = value;
    LevelScoresChanged.Raise(value);
}

Engine::Routine GameState::EnableFlyAfterOneFrame() {
    co_await Engine::NextFrame();
    // The duration goes to `player` and the switch-on to the item controller's player. The two
    // references are checked separately, so one may be missing without stopping the other.
    if (player)
        player->SetTimeJetpackEnabled(kFlyingLevelJetpackSeconds);
    Character* target = itemController ? itemController->player.get() : nullptr;
    if (target)
        target->EnableJetpack();
}

Engine::Routine GameState::EnableBazookaAfterOneFrame() {
    co_await Engine::NextFrame();
    if (!player)
        co_return;
    // The time is written before EnableBazooka, so it is in place when that call runs.
    if (player->bazooka)
        player->bazooka->timeBazookaEnabled = kBazookaLevelSeconds;
    player->EnableBazooka();
}

}  // namespace Quorvale::Game
