/*
 * Follows the run's score against a countdown. Listen resets the stored score, subscribes and then
 * starts the timer; Unlisten drops the subscription and the hub, and reaching the goal reports the
 * level finished.
 */
#include "game/Data/Levels/LevelScoresTime.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelScoresTime::Listen(Game::GameState* hub) {
    currentScores = 0;
    state = hub;
    if (!state)
        return;
    state->LevelScoresChanged.Subscribe(this, &LevelScoresTime::OnScoresChanged);
    state->StartTimer(time, false);
}

void LevelScoresTime::Unlisten() {
    if (state)
        state->LevelScoresChanged.Unsubscribe(this, &LevelScoresTime::OnScoresChanged);
    // Clearing the hub makes a second Unlisten do nothing.
    state = nullptr;
}

void LevelScoresTime::OnScoresChanged(int newScores) {
    // The event carries the total, not an increment, so it replaces the stored value.
    currentScores = newScores;
    if (newScores >= needScores && state)
        state->LevelFinished();
}

std::string LevelScoresTime::GetLevelInfo() {
    return LevelText("scores") + ": " + std::to_string(currentScores) + "/" +
           std::to_string(needScores);
}

}  // namespace Quorvale::Data::Levels
