#pragma once
// Cooldown counted in game time: ready once `Cooldown` seconds passed since the last reset.
#include "engine/core/Engine.h"

namespace Quorvale::Utils {

class Timer : public Engine::Component {
public:
    float Cooldown() const { return cooldown; }
    void SetCooldown(float value) {
        cooldown = value;
        curTime = 0;
    }
    bool Ready() const { return curTime >= cooldown; }
    void Reset() { curTime = 0; }

    void Awake() override { curTime = 0; }
    void Update() override { curTime += Engine::Time::deltaTime(); }

    float curTime = 0;
    float cooldown = 0;
};

}  // namespace Quorvale::Utils
