#pragma once
// A bazooka: the player's bazooka is enabled; 15 points.
#include "game/Game/Pickups/InterractibleItem.h"

namespace Quorvale::Game {

class BazookaItem : public InterractibleItem {
public:
    static constexpr int kScore = 15;

protected:
    void Interract() override;
};

}  // namespace Quorvale::Game
