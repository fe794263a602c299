#pragma once
// Wanted stars and the police they bring.
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class PoliceController : public Engine::Component {
public:
    virtual void SetStars(int stars) = 0;
};

}  // namespace Quorvale::Game
