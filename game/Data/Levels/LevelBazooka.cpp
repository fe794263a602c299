#include "game/Data/Levels/LevelBazooka.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelBazooka::Listen(Game::GameState* hub) {
    currentScores = 0;
    state = hub;
    if (!state)
        return;
    state->ActivateBazooka();
    state->LevelScoresChanged.Subscribe(this, &LevelBazooka::OnScoresChanged);
}

void LevelBazooka::Unlisten() {
    if (state)
        state->LevelScoresChanged.Unsubscribe(this, &LevelBazooka::OnScoresChanged);
    state = nullptr;
}

void LevelBazooka::OnScoresChanged(int newScores) {
    currentScores = newScores;
    if (newScores >= needScores && state)
        state->LevelFinished();
}

std::string LevelBazooka::GetLevelInfo() {
    return LevelText("scores") + ": " + std::to_string(currentScores) + "/" +
           std::to_string(needScores);
}

}  // namespace Quorvale::Data::Levels
