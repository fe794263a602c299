#pragma once
// Reach a score before the countdown ends; the countdown running out loses.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelScoresTime : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override;
    std::string GetLevelInfo() override;

    float time = 0;      // designer-set, seconds
    int needScores = 0;  // designer-set
    int currentScores = 0;
    Game::GameState* state = nullptr;

private:
    void OnScoresChanged(int newScores);
};

}  // namespace Quorvale::Data::Levels
