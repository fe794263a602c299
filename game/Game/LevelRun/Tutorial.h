#pragma once
// Drives the tutorial level.
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class Tutorial : public Engine::Component {
public:
    virtual Engine::Routine StartTutorial() = 0;
};

}  // namespace Quorvale::Game
