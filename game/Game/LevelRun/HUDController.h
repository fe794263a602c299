#pragma once
// The in-game HUD; runs the level countdown.
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class HUDController : public Engine::Component {
public:
    // Shows the remaining time once per second of game time and reports TimeIsUp to the hub
    // when it reaches zero.
    virtual Engine::Routine CountDown(float time) = 0;
};

}  // namespace Quorvale::Game
