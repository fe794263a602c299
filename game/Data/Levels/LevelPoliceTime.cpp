/*
 * Forces the wanted stars, then starts the countdown with true where the fly and score levels pass
 * false: here its end wins.
 */
#include "game/Data/Levels/LevelPoliceTime.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelPoliceTime::Listen(Game::GameState* state) {
    if (!state)
        return;
    state->ActivePoliceStars(stars);
    state->StartTimer(time, true);
}

std::string LevelPoliceTime::GetLevelInfo() {
    return LevelText("survive");
}

}  // namespace Quorvale::Data::Levels
