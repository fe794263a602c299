#pragma once
// Gives a menu screen's rewarded-video button its payout: 40 money times the score-multiplier
// upgrade's level (40 while that level is 0 or 1), then the save file is written. The level
// is read when the video has been watched, so an upgrade bought meanwhile counts.
#include "engine/core/Engine.h"

namespace Quorvale::Ad {
class RewardVideoButton;
}

namespace Quorvale::Rewards {

class RewardController : public Engine::Component {
public:
    void Start() override;

    // What the button pays now.
    static int Payout();
    // Adds the payout to the money and writes the save file.
    static void Pay();

    Engine::Ref<Ad::RewardVideoButton> button;  // designer-set
};

}  // namespace Quorvale::Rewards
