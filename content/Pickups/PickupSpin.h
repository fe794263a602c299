#pragma once
// Turns a pickup's model about the vertical axis and bobs it up and down, so pickups catch
// the eye from across a street.
#include <cmath>

#include "engine/core/Engine.h"

namespace Content::Pickups {

class PickupSpin : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> model;
    float degreesPerSecond = 120.0f;
    float bobHeight = 0.12f;
    float bobSeconds = 1.6f;
    float baseHeight = 0.6f;

    void Update() override {
        Engine::Transform* t = model.get();
        if (!t)
            return;
        phase_ += Engine::Time::deltaTime();
        const float yaw = phase_ * degreesPerSecond;
        const float bob = std::sin(phase_ * 6.2831853f / bobSeconds) * bobHeight;
        t->SetLocalPosition({0, baseHeight + bob, 0});
        t->SetLocalRotation(Engine::Euler(0, yaw, 0));
    }

private:
    float phase_ = 0;
};

}  // namespace Content::Pickups
