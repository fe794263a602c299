#pragma once
// Stages the police for a look at a street: the wanted stars set at once, and a few units
// handed out by the controller's pools right around the pig so that the first seconds show
// them (lights, officers aiming) without waiting for the spawner.
#include "engine/core/Engine.h"

namespace Content::Police {

class PoliceStage : public Engine::Component {
public:
    void Start() override;

    int stars = 3;
    int officers = 3;
    int cruisers = 2;

private:
    Engine::Routine Stage();
};

}  // namespace Content::Police
