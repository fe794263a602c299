#include "game/Data/Levels/LevelCollectCoins.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelCollectCoins::Listen(Game::GameState* hub) {
    currentCoins = 0;
    state = hub;
    if (state)
        state->CoinPicked.Subscribe(this, &LevelCollectCoins::OnCoinPicked);
}

void LevelCollectCoins::Unlisten() {
    if (state)
        state->CoinPicked.Unsubscribe(this, &LevelCollectCoins::OnCoinPicked);
    state = nullptr;
}

// Every qualifying event at or past the goal reports the goal again; the win screen acts once.
void LevelCollectCoins::OnCoinPicked() {
    ++currentCoins;
    if (currentCoins >= needCoins && state)
        state->LevelFinished();
}

std::string LevelCollectCoins::GetLevelInfo() {
    return LevelText("coins") + ": " + std::to_string(currentCoins) + "/" +
           std::to_string(needCoins);
}

}  // namespace Quorvale::Data::Levels
