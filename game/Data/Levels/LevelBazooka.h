#pragma once
// Reach a score with the bazooka handed out at the start; every score counts. The goal and its
// progress line are the score level's; only the start differs.
#include "game/Data/Levels/LevelScores.h"

namespace Quorvale::Data::Levels {

class LevelBazooka : public LevelScores {
public:
    void Listen(Game::GameState* state) override;
};

}  // namespace Quorvale::Data::Levels
