/*
 * Hands out the jetpack at the start; it keeps no progress, so the info line is the same text
 * throughout.
 */
#include "game/Data/Levels/LevelFly.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelFly::Listen(Game::GameState* state) {
    if (!state)
        return;
    state->ActivateJetpack();
}

std::string LevelFly::GetLevelInfo() {
    return LevelText("flyAllCircles");
}

}  // namespace Quorvale::Data::Levels
