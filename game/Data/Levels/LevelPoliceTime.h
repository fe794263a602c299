#pragma once
// Survive forced police stars until the countdown ends, which wins; dying loses.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelPoliceTime : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override {}
    std::string GetLevelInfo() override;

    float time = 0;  // designer-set, seconds
    int stars = 0;   // designer-set: wanted level forced at the start
};

}  // namespace Quorvale::Data::Levels
