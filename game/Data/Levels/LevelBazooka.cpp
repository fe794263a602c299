/*
 * Starts the score objective first, because the base call stores the hub that then hands out the
 * bazooka.
 */
#include "game/Data/Levels/LevelBazooka.h"

#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelBazooka::Listen(Game::GameState* hub) {
    LevelScores::Listen(hub);
    if (state)
        state->ActivateBazooka();
}

}  // namespace Quorvale::Data::Levels
