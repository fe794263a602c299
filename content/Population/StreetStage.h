#pragma once
// Sets up one moment on the street for a look at it (screenshots): a street thug squaring up
// to the pig, or a car wrecked by the pig's blow right in front of it.
#include "engine/core/Engine.h"

namespace Content::Population {

class StreetStage : public Engine::Component {
public:
    enum class Moment { Fight, Wreck };
    Moment moment = Moment::Fight;
    // Game seconds after the first frame.
    float after = 0.5f;

    void Start() override;

private:
    Engine::Routine Stage();
};

}  // namespace Content::Population
