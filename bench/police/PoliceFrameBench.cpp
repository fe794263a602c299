// One headless frame of the street at five stars: the population at its limits (25 cars, 30
// walkers, the boss) and the five-star police force (12 officers and cruisers chasing the
// pig, light bars and sirens running), with physics, navigation, animation, the silent audio
// device and the null renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/Content.h"
#include "content/Population/PopulationNames.h"
#include "content/Population/StreetScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Police/PoliceController.h"
#include "game/Game/Population/TrafficController.h"

namespace {

using namespace Engine;
using Quorvale::Game::PoliceController;
using Quorvale::Game::TrafficController;

constexpr float kFrame = 1.0f / 60.0f;

void BM_StreetFrame_FiveStars(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "snout-bench-police";
    std::filesystem::create_directories(dir);
    Paths::SetDataDirOverride(dir.string());
    Log::SetStderrLevel(LogLevel::Error);
    Random::InitState(13);
    Runtime rt;
    Audio::Initialize(true);
    SoundLibrary::LoadFolder("Sounds");
    AudioSystem::Ensure();
    rt.AddSystem<Render::RenderSystem>(Render::CreateNullRenderer(), nullptr)
        ->SetFrameSize(1280, 720);
    Content::RegisterAll();
    SceneManager::LoadScene(Content::Population::kStreetScene);
    rt.Tick(0);
    auto* cars =
        GameObject::Find(Content::Population::kCarTraffic)->GetComponent<TrafficController>();
    auto* walkers =
        GameObject::Find(Content::Population::kWalkerTraffic)->GetComponent<TrafficController>();
    auto* police = FindObjectOfType<PoliceController>();
    auto* pigStats = FindObjectOfType<Quorvale::Game::CharacterStats>();
    if (!police) {
        state.SkipWithError("the street has no police controller");
        return;
    }
    police->SetStars(5);
    // The pig is kept alive so that the police keep hunting it.
    for (int i = 0; i < 60 * 180; ++i) {
        rt.Tick(kFrame);
        if (pigStats)
            pigStats->SetHealth(pigStats->MaxHealth());
        if (static_cast<int>(cars->SpawnedObjects().size()) >= 25 &&
            static_cast<int>(walkers->SpawnedObjects().size()) >= 30 &&
            static_cast<int>(police->SpawnedObjects().size()) >= police->maxObjectCount)
            break;
    }
    state.counters["cars"] = static_cast<double>(cars->SpawnedObjects().size());
    state.counters["walkers"] = static_cast<double>(walkers->SpawnedObjects().size());
    state.counters["police"] = static_cast<double>(police->SpawnedObjects().size());
    for (auto _ : state) {
        rt.Tick(kFrame);
        if (pigStats)
            pigStats->SetHealth(pigStats->MaxHealth());
    }
    state.counters["police_end"] = static_cast<double>(police->SpawnedObjects().size());
    Audio::Shutdown();
}
BENCHMARK(BM_StreetFrame_FiveStars)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
