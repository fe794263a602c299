#pragma once
// A health pack: "+10" floats up in green and the player heals by 10.
#include "game/Game/Pickups/InterractibleItem.h"

namespace Quorvale::Game {

class HealthPackItem : public InterractibleItem {
public:
    static constexpr const char* HEALTH_STR = "+10";
    static constexpr float kHealth = 10.0f;

protected:
    void Interract() override;
};

}  // namespace Quorvale::Game
