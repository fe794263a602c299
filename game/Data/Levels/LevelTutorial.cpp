/*
 * Starts the tutorial through the hub and keeps no progress, so the info line stays empty.
 */
#include "game/Data/Levels/LevelTutorial.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelTutorial::Listen(Game::GameState* state) {
    if (!state)
        return;
    state->StartTutorial();
}

std::string LevelTutorial::GetLevelInfo() {
    return {};
}

}  // namespace Quorvale::Data::Levels
