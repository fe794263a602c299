#pragma once
// Reach a score with the bazooka handed out at the start; every score counts.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelBazooka : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override;
    std::string GetLevelInfo() override;

    int needScores = 0;  // designer-set
    int currentScores = 0;
    Game::GameState* state = nullptr;

private:
    void OnScoresChanged(int newScores);
};

}  // namespace Quorvale::Data::Levels
