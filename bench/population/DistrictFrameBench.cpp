// One headless frame of the street with its population at the spawners' limits: 25 cars on
// the lanes, 30 pedestrians and street enemies on the sidewalks, the boss, the pig, physics,
// navigation, animation, the silent audio device and the null renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchPopulation.h"
#include "content/Content.h"
#include "content/Population/PopulationNames.h"
#include "content/Population/StreetScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/Game/Population/TrafficController.h"

namespace {

using namespace Engine;
using Quorvale::Game::TrafficController;

// state.range(0): 1 with the (null) renderer's culling and batching, 0 without a renderer.
void BM_StreetFrame_25Cars30WalkersBoss(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "snout-bench-population";
    std::filesystem::create_directories(dir);
    Paths::SetDataDirOverride(dir.string());
    Log::SetStderrLevel(LogLevel::Error);
    Random::InitState(11);
    Runtime rt;
    Audio::Initialize(true);
    SoundLibrary::LoadFolder("Sounds");
    AudioSystem::Ensure();
    if (state.range(0) != 0)
        rt.AddSystem<Render::RenderSystem>(Render::CreateNullRenderer(), nullptr)
            ->SetFrameSize(1280, 720);
    Content::RegisterAll();
    SceneManager::LoadScene(Content::Population::kStreetScene);
    rt.Tick(0);
    auto* cars =
        GameObject::Find(Content::Population::kCarTraffic)->GetComponent<TrafficController>();
    auto* walkers =
        GameObject::Find(Content::Population::kWalkerTraffic)->GetComponent<TrafficController>();
    // Fill the streets, then keep the pig out of the fights (it would die and stop mattering).
    for (int i = 0; i < 60 * 120; ++i) {
        rt.Tick(PopulationBench::kFrame);
        if (static_cast<int>(cars->SpawnedObjects().size()) >= PopulationBench::kCars &&
            static_cast<int>(walkers->SpawnedObjects().size()) >= PopulationBench::kWalkers)
            break;
    }
    state.counters["cars"] = static_cast<double>(cars->SpawnedObjects().size());
    state.counters["walkers"] = static_cast<double>(walkers->SpawnedObjects().size());
    for (auto _ : state)
        rt.Tick(PopulationBench::kFrame);
    state.counters["cars_end"] = static_cast<double>(cars->SpawnedObjects().size());
    state.counters["walkers_end"] = static_cast<double>(walkers->SpawnedObjects().size());
    Audio::Shutdown();
}
BENCHMARK(BM_StreetFrame_25Cars30WalkersBoss)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("renderer")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
