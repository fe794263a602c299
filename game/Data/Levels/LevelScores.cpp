#include "game/Data/Levels/LevelScores.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelScores::Listen(Game::GameState* hub) {
    currentScores = 0;
    state = hub;
    if (state)
        state->LevelScoresChanged.Subscribe(this, &LevelScores::OnScoresChanged);
}

void LevelScores::Unlisten() {
    if (state)
        state->LevelScoresChanged.Unsubscribe(this, &LevelScores::OnScoresChanged);
    state = nullptr;
}

// Every qualifying event at or past the goal reports the goal again; the win screen acts once.
void LevelScores::OnScoresChanged(int newScores) {
    currentScores = newScores;
    if (newScores >= needScores && state)
        state->LevelFinished();
}

std::string LevelScores::GetLevelInfo() {
    return LevelText("scores") + ": " + std::to_string(currentScores) + "/" +
           std::to_string(needScores);
}

}  // namespace Quorvale::Data::Levels
