#pragma once
// Where the game is heard from (usually on the camera), and the master volume, which is
// global and exists with or without a listener.
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    // Master volume in [0, 1]; non-finite values are ignored with a log line.
    static void SetVolume(float value);
    static float volume();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The most recently enabled listener, or null.
    static AudioListener* Active();

private:
    static std::vector<AudioListener*>& Enabled();
};

}  // namespace Engine
