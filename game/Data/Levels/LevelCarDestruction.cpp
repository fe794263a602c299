#include "game/Data/Levels/LevelCarDestruction.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelCarDestruction::Listen(Game::GameState* hub) {
    destroyedCars = 0;
    state = hub;
    if (state)
        state->CarDestroyed.Subscribe(this, &LevelCarDestruction::OnCarDestroyed);
}

void LevelCarDestruction::Unlisten() {
    if (state)
        state->CarDestroyed.Unsubscribe(this, &LevelCarDestruction::OnCarDestroyed);
    state = nullptr;
}

// Every qualifying event at or past the goal reports the goal again; the win screen acts once.
void LevelCarDestruction::OnCarDestroyed() {
    ++destroyedCars;
    if (destroyedCars >= needDestroyedCars && state)
        state->LevelFinished();
}

std::string LevelCarDestruction::GetLevelInfo() {
    return LevelText("cars") + ": " + std::to_string(destroyedCars) + "/" +
           std::to_string(needDestroyedCars);
}

}  // namespace Quorvale::Data::Levels
