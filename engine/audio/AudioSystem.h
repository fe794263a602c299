#pragma once
// Runtime-wide system that brings the device up to date after LateUpdate every frame: the
// listener pose and master volume, source parameters and positions, and finished voices
// (advanced by the real frame time, so sounds go on while the game is paused). Sources and
// listeners add it to the current runtime when they wake.
#include "engine/core/SceneSystem.h"

namespace Engine {

class AudioSystem : public SceneSystem {
public:
    int Order() const override { return 1000; }
    void LateFrame() override;
    // Adds the system to the current runtime if it is not there yet.
    static AudioSystem& Ensure();
};

}  // namespace Engine
