/*
 * Keeps the master volume and a list of enabled listeners ordered by when each was enabled, the
 * last being the active one.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine {
namespace {
float g_volume = 1.0f;
}

void AudioListener::SetVolume(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("AudioListener: master volume " + std::to_string(value) + " ignored");
        return;
    }
    g_volume = Mathf::Clamp01(value);
}

float AudioListener::volume() {
    return g_volume;
}

std::vector<AudioListener*>& AudioListener::Enabled() {
    static std::vector<AudioListener*> list;
    return list;
}

void AudioListener::Awake() {
    AudioSystem::Ensure();
}

void AudioListener::OnEnable() {
    // Removing first keeps one entry per listener and moves it to the end.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

AudioListener* AudioListener::Active() {
    // With A enabled and then B, B is active; disabling B hands over to A.
    return Enabled().empty() ? nullptr : Enabled().back();
}

}  // namespace Engine
