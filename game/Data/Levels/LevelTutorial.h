#pragma once
// The tutorial level: the tutorial itself reports the win at its end.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelTutorial : public Level {
public:
    bool RefreshGameInfo() const override { return false; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override {}
    std::string GetLevelInfo() override;

    Game::GameState* state = nullptr;  // never set

private:
    void OnTutorialFinished() {}
};

}  // namespace Quorvale::Data::Levels
