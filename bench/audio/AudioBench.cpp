// Start-up cost of synthesizing every clip, and the per-frame cost of the audio system with
// many playing sources on the silent device.
#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"

namespace {

void BM_RenderAllPresets(benchmark::State& state) {
    // Keeps messages below warning level off stderr, where printing them would add to the measured
    // time.
    Engine::Log::SetStderrLevel(Engine::LogLevel::Warning);
    int clips = 0;
    for (auto _ : state) {
        // Emptying the library is part of each timed pass; without it, later passes could find the
        // clips already there.
        Engine::SoundLibrary::Clear();
        clips = Engine::SoundLibrary::LoadFolder("Sounds");
        benchmark::DoNotOptimize(clips);
    }
    state.counters["clips"] = clips;
}
BENCHMARK(BM_RenderAllPresets)->Unit(benchmark::kMillisecond);

// Only LateFrame is timed; building the sources happens once per run, before the loop.
void BM_AudioFrame(benchmark::State& state) {
    Engine::Audio::SetDevice(std::make_unique<Engine::SilentAudioDevice>(4096));
    Engine::Runtime rt;
    const auto clip = Engine::AudioClip::Create("hum", std::vector<float>(1000, 0.1f), 1, 1000);
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = Engine::GameObject::Create("speaker")->AddComponent<Engine::AudioSource>();
        // Sources stand one unit apart along x, so their distances differ.
        s->transform()->SetPosition({static_cast<float>(i), 0, 0});
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1;
        s->Play();
        // Plays on top of the loop, so 32 sources start 64 sounds.
        s->PlayOneShot(clip);
    }
    Engine::AudioSystem& sys = Engine::AudioSystem::Ensure();
    for (auto _ : state)
        sys.LateFrame();
    state.counters["sources"] = static_cast<double>(state.range(0));
    // Shuts the audio down while the runtime and its sources still exist; the next argument's run
    // installs a new device.
    Engine::Audio::Shutdown();
}
BENCHMARK(BM_AudioFrame)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
