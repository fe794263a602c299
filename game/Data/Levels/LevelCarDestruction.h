#pragma once
// Wreck a number of cars (police cars count too).
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelCarDestruction : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override;
    std::string GetLevelInfo() override;

    int needDestroyedCars = 0;  // designer-set
    int destroyedCars = 0;
    Game::GameState* state = nullptr;

private:
    void OnCarDestroyed();
};

}  // namespace Quorvale::Data::Levels
