#pragma once
// Shared set-up for the audio tests: a fresh runtime with a silent device installed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"

namespace AudioTest {

// A constant-level mono clip of the given length at 1 kHz.
inline Engine::AudioClipPtr Clip(const char* name, float seconds) {
    return Engine::AudioClip::Create(
        name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.25f), 1, 1000);
}

class SilentRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        auto dev = std::make_unique<Engine::SilentAudioDevice>(maxVoices());
        device = dev.get();
        Engine::Audio::SetDevice(std::move(dev));
        Engine::AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        rt.reset();
        Engine::Audio::Shutdown();
    }
    virtual int maxVoices() const { return 64; }
    // Advances real and game time in steps of `step`.
    void Run(float seconds, float step = 0.05f) {
        // Time is the sum of the steps, as the runtime counts it.
        // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
        for (float t = 0; t < seconds - 1e-6f; t += step)
            rt->Tick(step);
    }

    std::unique_ptr<Engine::Runtime> rt = std::make_unique<Engine::Runtime>();
    Engine::SilentAudioDevice* device = nullptr;
};

}  // namespace AudioTest
