#pragma once
// A jetpack: the player's jetpack becomes active with a fresh countdown; 15 points.
#include "game/Game/Pickups/InterractibleItem.h"

namespace Quorvale::Game {

class JetPackItem : public InterractibleItem {
public:
    static constexpr int kScore = 15;

protected:
    void Interract() override;
};

}  // namespace Quorvale::Game
