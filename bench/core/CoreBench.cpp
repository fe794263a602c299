#include <benchmark/benchmark.h>

#include <atomic>

#include "engine/core/Engine.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"

extern std::atomic<long> g_allocations;

using namespace Engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};

class Waiter : public Component {
public:
    long wakes = 0;
    Routine Loop(float seconds) {
        for (;;) {
            co_await WaitSeconds(seconds);
            ++wakes;
        }
    }
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("S")->AddComponent<Spinner>();
    rt.Tick(1.0f / 60.0f);  // first frame: Start
    for (auto _ : state)
        rt.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = GameObject::Create("W")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop(0.05f + 0.001f * static_cast<float>(i % 100)));
    }
    rt.Tick(1.0f / 60.0f);
    rt.Tick(1.0f / 60.0f);
    const long before = g_allocations.load();
    for (auto _ : state)
        rt.Tick(1.0f / 60.0f);
    const long allocs = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PoolAcquireRelease(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    Runtime rt;
    if (!Templates::Has("bench-pooled"))  // the benchmark runs more than once
        Templates::Register("bench-pooled", [](GameObject& root) { root.AddComponent<Spinner>(); });
    auto* go = GameObject::Create(ObjectPoolManager::kObjectName);
    ObjectPoolManager* manager;
    {
        SceneBuildScope scope(*go->scene());
        manager = go->AddComponent<ObjectPoolManager>();
        manager->m_enforcePooling = true;
        manager->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
        for (int p = 0; p < 50; ++p)
            manager->m_poolLibrary->m_nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
                10, "pool" + std::to_string(p), ObjectTemplate("bench-pooled")));
    }
    rt.Tick(1.0f / 60.0f);
    std::vector<std::string> names;
    names.reserve(50);
    for (int p = 0; p < 50; ++p)
        names.push_back("pool" + std::to_string(p));
    const Quaternion identity(1, 0, 0, 0);
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (const auto& name : names) {
            GameObject* obj = manager->Acquire(name, Vector3(1, 0, 1), identity);
            manager->Release(obj);
        }
    }
    state.counters["allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations() * 50));
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PoolAcquireRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
