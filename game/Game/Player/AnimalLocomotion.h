#pragma once
// Stand-in for the animal locomotion controller the alternative pig body rides on: it holds
// the body's life and attack strength and reports every jump request.
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class AnimalLocomotion : public Engine::Component {
public:
    float life = 100;
    float attackStrength = 10;
    // Raised every time the jump input is set to true.
    Engine::Event<> Jumped;

    bool JumpInput() const { return jumpInput_; }
    void SetJumpInput(bool value) {
        jumpInput_ = value;
        if (value)
            Jumped.Raise();
    }

private:
    bool jumpInput_ = false;
};

}  // namespace Quorvale::Game
