/*
 * Hands out the jetpack and starts the countdown; it subscribes to nothing and stores no hub, so
 * Unlisten has nothing to undo.
 */
#include "game/Data/Levels/LevelFlyTime.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelFlyTime::Listen(Game::GameState* state) {
    if (!state)
        return;
    state->ActivateJetpack();
    state->StartTimer(time, false);
}

std::string LevelFlyTime::GetLevelInfo() {
    return LevelText("flyAllCircles");
}

}  // namespace Quorvale::Data::Levels
