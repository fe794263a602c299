#pragma once
// Fly through the scene's chain of rings with the jetpack handed out at the start; the
// last ring wins.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelFly : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override {}
    std::string GetLevelInfo() override;
};

}  // namespace Quorvale::Data::Levels
