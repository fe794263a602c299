#pragma once
// Fly through the rings before the countdown ends; the countdown running out loses.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelFlyTime : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override {}
    std::string GetLevelInfo() override;

    float time = 0;  // designer-set, seconds
};

}  // namespace Quorvale::Data::Levels
