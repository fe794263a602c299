#pragma once
// A decoration that spins about the vertical axis at 100 degrees per second of game time
// (standing still while the game is paused).
#include "engine/core/Engine.h"

class Rotate : public Engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100;
    void Start() override { angle = transform()->eulerAngles(); }
    void Update() override {
        angle.y += kDegreesPerSecond * Engine::Time::deltaTime();
        transform()->SetEulerAngles(angle);
    }

private:
    Engine::Vector3 angle{0};
};
