/*
 * Keeps the game clock in one shared state and reads it through accessors. While inFixedStep is
 * set, time and deltaTime return the fixed-step values, so the same code works in either phase.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace Engine {

Time::State& Time::S() {
    static State s;
    return s;
}
void Time::Reset() {
    S() = State{};
}

float Time::deltaTime() {
    return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime;
}
float Time::unscaledDeltaTime() {
    return S().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return S().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float dt) {
    // Bad values are ignored and the old step stays: 0.02 is accepted, while 0.0001, negatives and
    // NaN are not.
    if (std::isfinite(dt) && dt > 0.0001f)
        S().fixedDeltaTime = dt;
}
float Time::timeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Here a bad value is replaced, not ignored: -1 or NaN sets the scale to 0.
    if (!std::isfinite(scale) || scale < 0)
        scale = 0;
    S().timeScale = scale;
}
float Time::time() {
    return static_cast<float>(S().inFixedStep ? S().fixedTime : S().time);
}
float Time::unscaledTime() {
    return static_cast<float>(S().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(S().fixedTime);
}
float Time::timeSinceLevelLoad() {
    // Measured on the frame clock even inside a fixed step, unlike time().
    return static_cast<float>(S().time - S().levelLoadTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(S().realtime);
}
long Time::frameCount() {
    return S().frameCount;
}
float Time::maximumDeltaTime() {
    return S().maximumDeltaTime;
}
bool Time::inFixedTimeStep() {
    return S().inFixedStep;
}

}  // namespace Engine
