/*
 * Counts coin pickups from the hub it subscribes to and reports the level finished once the count
 * reaches the goal; Listen restarts the count at zero.
 */
#pragma once
// Collect a number of coins.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelCollectCoins : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override;
    std::string GetLevelInfo() override;

    int needCoins = 0;  // designer-set
    int currentCoins = 0;
    Game::GameState* state = nullptr;

private:
    void OnCoinPicked();
};

}  // namespace Quorvale::Data::Levels
