/*
 * Times the engine's basic costs on small synthetic scenes: finding objects by type, ticking
 * components, resuming coroutines and taking objects from a pool. Each benchmark builds its own
 * Runtime, fills it and ticks it at least once before the timed loop, so that first-frame work
 * stays out of the figure. The three lookup benchmarks share one scene and search it for the same
 * interface, which makes their times comparable. The coroutine and pool benchmarks also report
 * heap allocations, as the difference between two readings of a shared counter.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"

// Defined in another source file and running for the whole process, so only the difference between
// two readings means anything.
extern std::atomic<long> g_allocations;

using namespace Engine;

namespace {

// Does next to nothing in Update, so the frame time shows the engine's cost of calling it. At 1/60
// s a frame adds 1.5 to the angle.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};

class Waiter : public Component {
public:
    long wakes = 0;
    // Loops without end, so no routine finishes during the timing and the number of waiting ones
    // stays constant.
    Routine Loop(float seconds) {
        for (;;) {
            co_await WaitSeconds(seconds);
            ++wakes;
        }
    }
};

// A scene of many objects with a few components of many classes, as a city holds them: the
// cost of a type lookup that must walk the scene again (its kind came or went since the last).
struct ICountable {
    // Not a Component itself, so a search for it has to cross from the component's class to an
    // unrelated base, which takes a dynamic cast.
    virtual ~ICountable() = default;
    virtual int Count() const = 0;
};
// Each N is a class of its own, which gives the scene many distinct component types from one
// definition.
template <int N>
class Part : public Component {
public:
    int value = N;
};
template <int N>
class CountedPart : public Part<N>, public ICountable {
public:
    int Count() const override { return N; }
};
// Not part of the built scene, so adding or destroying one changes which objects implement
// ICountable.
class Spawned : public Component, public ICountable {
public:
    int Count() const override { return 1; }
};

constexpr int kLookupObjects = 2500;  // five components each: about the city's 12,500

// Deals four kinds of object in turn, 625 of each. Kinds 0 and 2 hold one counted part each, so a
// search for ICountable finds 1,250, or 1,251 while a Spawned exists. A Runtime must exist before
// the call.
void BuildLookupScene() {
    for (int i = 0; i < kLookupObjects; ++i) {
        GameObject* go = GameObject::Create("Thing");
        switch (i % 4) {
            case 0:
                go->AddComponent<Part<0>>();
                go->AddComponent<Part<1>>();
                go->AddComponent<CountedPart<2>>();
                go->AddComponent<Part<3>>();
                break;
            case 1:
                go->AddComponent<Part<4>>();
                go->AddComponent<Part<5>>();
                go->AddComponent<Part<6>>();
                go->AddComponent<Part<7>>();
                break;
            case 2:
                go->AddComponent<CountedPart<8>>();
                go->AddComponent<Part<9>>();
                go->AddComponent<Part<10>>();
                go->AddComponent<Part<11>>();
                break;
            default:
                go->AddComponent<Part<12>>();
                go->AddComponent<Part<13>>();
                go->AddComponent<Part<14>>();
                go->AddComponent<Part<15>>();
                break;
        }
    }
}

void BM_TypeLookupAfterASpawn(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    Runtime rt;
    BuildLookupScene();
    GameObject* spawner = GameObject::Create("Spawner");
    rt.Tick(1.0f / 60.0f);
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Spawned* spawned = spawner->AddComponent<Spawned>();  // the interface's list is stale
        state.ResumeTiming();
        found += FindObjectsOfType<ICountable>().size();
        state.PauseTiming();
        // Destroyed at once, as no tick runs inside the loop to do it later. The next pass then
        // starts from the same 1,250 matches.
        Object::DestroyImmediate(spawned);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_TypeLookupAfterASpawn)->Unit(benchmark::kMicrosecond);

// What a spawn costs the type lookups in all: the component joins, a lookup, it leaves again,
// with a few other lists kept as a running game keeps them.
void BM_SpawnLookupAndDestroy(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    Runtime rt;
    BuildLookupScene();
    GameObject* spawner = GameObject::Create("Spawner");
    rt.Tick(1.0f / 60.0f);
    // These searches run before the timing so that their lists exist when the spawns begin.
    // Spawned is a Component but neither of the two parts, so it belongs in the last list alone.
    FindObjectsOfType<Part<0>>();
    FindObjectsOfType<CountedPart<8>>();
    FindObjectsOfType<Component>();
    std::size_t found = 0;
    for (auto _ : state) {
        Spawned* spawned = spawner->AddComponent<Spawned>();
        found += FindObjectsOfType<ICountable>().size();
        Object::DestroyImmediate(spawned);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SpawnLookupAndDestroy)->Unit(benchmark::kMicrosecond);

// The same walk with a cast per component, as every lookup once paid: the yardstick.
void BM_TypeWalkCastingEveryComponent(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    Runtime rt;
    BuildLookupScene();
    rt.Tick(1.0f / 60.0f);
    // Gathered once outside the timing, so the loop measures the casts and not the walk over the
    // scene. The pointers stay good because nothing is created or destroyed afterwards.
    std::vector<const GameObject*> objects;
    rt.ForEachLoadedObject(true, [&objects](const GameObject& go) {
        objects.push_back(&go);
        return false;
    });
    std::vector<ICountable*> out;
    for (auto _ : state) {
        // Clearing keeps the capacity, so passes after the first do not allocate for their 1,250
        // results.
        out.clear();
        for (const GameObject* go : objects)
            for (auto& c : go->components())
                if (auto* t = dynamic_cast<ICountable*>(c.get()))
                    out.push_back(t);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_TypeWalkCastingEveryComponent)->Unit(benchmark::kMicrosecond);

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
        // The waits run from 0.05 to 0.149 s in a hundred values, about 3 to 9 frames, so the
        // wakes spread over many frames. With 1,000 waiters ten share each value.
        w->StartCoroutine(w->Loop(0.05f + 0.001f * static_cast<float>(i % 100)));
    }
    rt.Tick(1.0f / 60.0f);
    rt.Tick(1.0f / 60.0f);
    // Read after two ticks, so that creating the objects and starting the routines does not count
    // as allocations per frame.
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
        // The manager gets its settings and its library inside this scope, which closes before the
        // first tick.
        SceneBuildScope scope(*go->scene());
        manager = go->AddComponent<ObjectPoolManager>();
        manager->m_enforcePooling = true;
        manager->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
        for (int p = 0; p < 50; ++p)
            manager->m_poolLibrary->m_nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
                10, "pool" + std::to_string(p), ObjectTemplate("bench-pooled")));
    }
    rt.Tick(1.0f / 60.0f);
    // Built ahead of the timing so that making strings adds neither time nor allocations. The
    // names must match those given to the library above, pool0 to pool49.
    std::vector<std::string> names;
    names.reserve(50);
    for (int p = 0; p < 50; ++p)
        names.push_back("pool" + std::to_string(p));
    const Quaternion identity(1, 0, 0, 0);
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (const auto& name : names) {
            // Each object goes back before the next is taken, so no pool has more than one out at
            // a time in this loop.
            GameObject* obj = manager->Acquire(name, Vector3(1, 0, 1), identity);
            manager->Release(obj);
        }
    }
    // One iteration makes 50 pairs, one for each pool, hence the factor here and in the item
    // count.
    state.counters["allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations() * 50));
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PoolAcquireRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
