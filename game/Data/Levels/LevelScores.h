#pragma once
// Reach a score: the level run's total (combo bonus included) reaching needScores wins.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelScores : public Level {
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
