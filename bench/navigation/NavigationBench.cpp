// Navigation figures: the mesh build of a 2,000-collider city with and without the disk
// cache, and one crowd step of 100 agents walking through it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"

namespace {

using namespace Engine;

constexpr int kBlocks = 40;  // 40 x 50 blocks: one ground plus 1,999 buildings
constexpr int kBlockRows = 50;
constexpr float kBlock = 12.0f;  // metres per block (building plus street)

// A ground slab and a grid of buildings of varied footprints and heights, with streets.
NavMeshInput City() {
    Random::InitState(7);
    NavMeshInput in;
    const float w = kBlocks * kBlock, d = kBlockRows * kBlock;
    in.AddBox({w * 0.5f, -0.5f, d * 0.5f}, {w + 10, 1, d + 10}, NavArea::Walkable);
    int buildings = 0;
    for (int z = 0; z < kBlockRows; ++z)
        for (int x = 0; x < kBlocks && buildings < 1999; ++x, ++buildings) {
            const Vector3 size(Random::Range(5.0f, 8.0f), Random::Range(4.0f, 20.0f),
                               Random::Range(5.0f, 8.0f));
            in.AddBox({(static_cast<float>(x) + 0.5f) * kBlock, size.y * 0.5f,
                       (static_cast<float>(z) + 0.5f) * kBlock},
                      size, NavArea::Obstacle);
        }
    return in;
}

std::string BenchDataDir() {
    const auto dir = std::filesystem::temp_directory_path() / "snout-bench-navigation";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_NavMeshBuild_City_NoCache(benchmark::State& state) {
    Paths::SetDataDirOverride(BenchDataDir());
    const NavMeshInput city = City();
    NavMeshBuildSettings s;
    s.useCache = false;
    int polygons = 0;
    for (auto _ : state) {
        Runtime rt;
        NavigationWorld world;
        world.SetSettings(s);
        if (!world.Build(city))
            state.SkipWithError("build failed");
        polygons = world.lastBuild().polygons;
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = city.triangleCount();
}
BENCHMARK(BM_NavMeshBuild_City_NoCache)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NavMeshBuild_City_CacheHit(benchmark::State& state) {
    Paths::SetDataDirOverride(BenchDataDir());
    const NavMeshInput city = City();
    {
        NavigationWorld warm;  // writes the entry (or finds it from an earlier run)
        warm.Build(city);
    }
    for (auto _ : state) {
        NavigationWorld world;
        if (!world.Build(city) || !world.lastBuild().fromCache)
            state.SkipWithError("expected a cache hit");
    }
}
BENCHMARK(BM_NavMeshBuild_City_CacheHit)->Unit(benchmark::kMillisecond);

// The floor of the cache hit: the same entry read and handed to Detour directly, with no
// checks at all (the file layout of the cache: a packed header, then each tile's size and
// bytes).
void BM_NavMeshLoad_City_DirectDetour(benchmark::State& state) {
    Paths::SetDataDirOverride(BenchDataDir());
    const NavMeshInput city = City();
    std::string path;
    {
        NavigationWorld warm;
        warm.Build(city);
        path = NavMeshCache::PathFor(warm.lastBuild().key);
    }
#pragma pack(push, 1)
    struct Header {
        std::uint32_t magic, version;
        std::uint64_t key;
        std::uint32_t detourMagic, detourVersion, polyRefSize;
        float origin[3];
        float tileWidth, tileHeight;
        std::int32_t maxTiles, maxPolysPerTile;
        std::uint32_t tileCount;
        std::uint64_t payloadSize, payloadChecksum;
    };
#pragma pack(pop)
    int tiles = 0;
    for (auto _ : state) {
        std::ifstream f(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
        Header h;
        if (bytes.size() < sizeof h) {
            state.SkipWithError("no cache entry");
            return;
        }
        std::memcpy(&h, bytes.data(), sizeof h);
        dtNavMeshParams p{};
        std::memcpy(p.orig, h.origin, sizeof p.orig);
        p.tileWidth = h.tileWidth;
        p.tileHeight = h.tileHeight;
        p.maxTiles = h.maxTiles;
        p.maxPolys = h.maxPolysPerTile;
        dtNavMesh* mesh = dtAllocNavMesh();
        mesh->init(&p);
        std::size_t at = sizeof h;
        tiles = 0;
        for (std::uint32_t i = 0; i < h.tileCount; ++i) {
            std::uint32_t size = 0;
            std::memcpy(&size, bytes.data() + at, sizeof size);
            at += sizeof size;
            auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            std::memcpy(data, bytes.data() + at, size);
            at += size;
            if (dtStatusSucceed(
                    mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr)))
                ++tiles;
            else
                dtFree(data);
        }
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        query->init(mesh, 4096);  // the engine's query size
        benchmark::DoNotOptimize(query);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_NavMeshLoad_City_DirectDetour)->Unit(benchmark::kMillisecond);

// 100 agents on the city mesh, each sent to a random street corner again when it arrives.
void BM_Crowd100Agents_Step(benchmark::State& state) {
    Paths::SetDataDirOverride(BenchDataDir());
    Runtime rt;
    NavigationWorld* world = NavigationWorld::Of(*SceneManager::GetActiveScene());
    if (!world->Build(City())) {
        state.SkipWithError("build failed");
        return;
    }
    Random::InitState(11);
    auto corner = [] {
        // Street crossings lie on the block borders.
        return Vector3(static_cast<float>(Random::Range(1, kBlocks)) * kBlock, 0,
                       static_cast<float>(Random::Range(1, kBlockRows)) * kBlock);
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // Spread over the middle of the city, within a few blocks of each other.
        GameObject* go = GameObject::Create("agent" + std::to_string(i));
        const int column = i % 10, row = i / 10;
        go->transform()->SetPosition(Vector3(static_cast<float>(15 + column) * kBlock, 0,
                                             static_cast<float>(20 + row) * kBlock));
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    world->Step(0.0f);
    for (NavMeshAgent* a : agents)
        a->SetDestination(corner());
    for (int i = 0; i < 120; ++i)
        world->Step(1.0f / 60.0f);  // paths found, crowd moving
    int placed = 0;
    for (NavMeshAgent* a : agents)
        placed += a->isOnNavMesh();
    for (auto _ : state) {
        world->Step(1.0f / 60.0f);
        state.PauseTiming();
        for (NavMeshAgent* a : agents)
            if (a->hasPath() && a->remainingDistance() < 1.0f)
                a->SetDestination(corner());
        state.ResumeTiming();
    }
    state.counters["agents_on_mesh"] = placed;
}
BENCHMARK(BM_Crowd100Agents_Step)->Unit(benchmark::kMicrosecond);

}  // namespace
