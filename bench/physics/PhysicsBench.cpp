// Physics benchmarks on a city-sized static world: 2,000 static colliders (ground, building
// blocks, props) with 300 dynamic bodies (walkers, cars, crates) on its streets.
//
//   bench_physics --benchmark_filter=Step     one fixed step of the world
//   bench_physics --benchmark_filter=Raycast  one downward ground probe / one long ray
//   bench_physics --benchmark_filter=Sweep    one sphere sweep (rocket blast) / a long one
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace Engine;

constexpr int kGroundLayer = 8;
constexpr int kBuildingLayer = 9;
constexpr int kBlocks = 30;        // 30 x 30 city blocks
// The building takes what the street leaves, 14 - 6 = 8 m, and 30 blocks span 420 m.
// RawBulletBench.cpp keeps its own copy of these sizes, so a change here must be made there too or
// the two figures stop being comparable.
constexpr float kBlockPitch = 14;  // metres from block to block
constexpr float kStreet = 6;       // street width between blocks

// Owns the runtime and builds the whole scene in its constructor, so that each benchmark sets up
// its own city outside the timed loop. The pointers in bodies are not owned here and serve only
// while rt lives.
struct City {
    std::unique_ptr<Runtime> rt;
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> streetPoints;
    PhysicsWorld* world = nullptr;
    int staticColliders = 0;

    explicit City(bool withBodies) {
        Log::SetStderrLevel(LogLevel::Error);
        rt = std::make_unique<Runtime>();
        // The fixed seed gives every run the same city. Static colliders draw their numbers before
        // the bodies do, so the buildings are the same with and without bodies. An extra draw
        // would shift all later ones and break the match with RawCity.
        Random::InitState(7);
        const float extent = kBlocks * kBlockPitch;
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kGroundLayer);
        // The slab is 1 m thick and centred at -0.5, which puts its top at y = 0. Its size of 420
        // + 40 = 460 m leaves a 20 m margin around the blocks.
        ground->transform()->SetPosition({extent * 0.5f, -0.5f, extent * 0.5f});
        ground->AddComponent<BoxCollider>()->SetSize({extent + 40, 1, extent + 40});
        ++staticColliders;
        // Each block: a building of two boxes and a row of props along its kerb.
        for (int bx = 0; bx < kBlocks && staticColliders < 2000; ++bx)
            for (int bz = 0; bz < kBlocks && staticColliders < 2000; ++bz) {
                const Vector3 c((static_cast<float>(bx) + 0.5f) * kBlockPitch, 0,
                                (static_cast<float>(bz) + 0.5f) * kBlockPitch);
                const float w = kBlockPitch - kStreet;
                const float h = Random::Range(6.0f, 30.0f);
                // Boxes are placed by their centre, so half the height puts the base on the
                // ground. The 2 m high roof box is centred at h + 1 and therefore rests on the
                // building's top.
                AddStatic("Building", kBuildingLayer, c + Vector3(0, h * 0.5f, 0), {w, h, w}, 0);
                // The cap is tested before each box because it falls inside a block: the ground
                // and 666 full blocks make 1 + 666 * 3 = 1,999, and the next block (bx 22, bz 6)
                // gets its building only.
                if (staticColliders < 2000)
                    AddStatic("Roof", kBuildingLayer, c + Vector3(0, h + 1.0f, 0),
                              {w * 0.5f, 2, w * 0.5f}, Random::Range(0.0f, 90.0f));
                if (staticColliders < 2000)
                    AddStatic("Kiosk", 0, c + Vector3(w * 0.5f + 1.0f, 1, 0), {1, 2, 1.5f}, 0);
            }
        // One point on each block border in x, level with the block centres in z: 31 * 30 = 930
        // points, each 3 m from the building faces beside it.
        for (int bx = 0; bx <= kBlocks; ++bx)
            for (int bz = 0; bz < kBlocks; ++bz)
                streetPoints.emplace_back(static_cast<float>(bx) * kBlockPitch, 0,
                                          (static_cast<float>(bz) + 0.5f) * kBlockPitch);
        if (withBodies)
            for (int i = 0; i < 300; ++i) {
                // A stride of 7 shares no factor with 930, so the 300 bodies start from 300
                // different points. The random offset then stays within 2 m across the street and
                // 4 m along it.
                const Vector3 p =
                    streetPoints[static_cast<std::size_t>(i * 7) % streetPoints.size()] +
                    Vector3(Random::Range(-2.0f, 2.0f), 1.5f, Random::Range(-4.0f, 4.0f));
                GameObject* go = GameObject::Create("Body");
                go->transform()->SetPosition(p);
                Rigidbody* rb = nullptr;
                switch (i % 3) {
                    case 0: {  // walker
                        go->AddComponent<CapsuleCollider>()->SetHeight(1.8f);
                        rb = go->AddComponent<Rigidbody>();
                        rb->SetFreezeRotation(true);
                        break;
                    }
                    case 1: {  // car with a trigger for ramming
                        go->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 4});
                        auto* t = go->AddComponent<BoxCollider>();
                        // The trigger sticks out 0.2 m past the solid box at the sides and ends:
                        // (2.2 - 1.8) / 2 and (4.4 - 4) / 2.
                        t->SetSize({2.2f, 1.6f, 4.4f});
                        t->SetIsTrigger(true);
                        rb = go->AddComponent<Rigidbody>();
                        rb->SetMass(50);
                        break;
                    }
                    default: {  // crate or ball
                        go->AddComponent<SphereCollider>()->SetRadius(0.4f);
                        rb = go->AddComponent<Rigidbody>();
                        break;
                    }
                }
                bodies.push_back(rb);
            }
        world = &PhysicsWorld::Of(*rt->activeScene());
        // The ray and sweep benchmarks never step the world, so the poses set above are synced
        // here before the first query.
        world->SyncTransforms();
    }

    void AddStatic(const char* name, int layer, const Vector3& pos, const Vector3& size,
                   float yaw) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(AngleAxis(yaw, Vec3::up));
        go->AddComponent<BoxCollider>()->SetSize(size);
        ++staticColliders;
    }

    // Drives every body along the street as walkers and cars are driven each step.
    void Drive(int step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Rigidbody* rb = bodies[i];
            // Neighbouring indices move in opposite directions and all turn round every 100 steps,
            // which is 2 s at 0.02 s a step. Body 0 goes at -3 m/s in steps 0 to 99 and at +3 m/s
            // from step 100.
            const float dir = ((i + static_cast<std::size_t>(step / 100)) % 2) ? 1.0f : -1.0f;
            const Vector3 v = rb->velocity();
            // The vertical speed is kept so that falling goes on as before, while sideways drift
            // from collisions is cancelled.
            rb->SetVelocity({0, v.y, dir * 3.0f});
        }
    }
};

void BM_Step300BodiesOnCity(benchmark::State& state) {
    City city(true);
    int step = 0;
    // These untimed steps let the bodies drop from 1.5 m and meet their surroundings. The counter
    // runs on, so timing begins at step 100, where the directions flip.
    for (int i = 0; i < 100; ++i) {
        city.Drive(step++);
        city.world->FixedStep(0.02f);
    }
    for (auto _ : state) {
        city.Drive(step++);
        city.world->FixedStep(0.02f);
    }
    state.counters["static"] = city.staticColliders;
    state.counters["bodies"] = static_cast<double>(city.world->bodyCount());
    state.counters["colliders"] = city.world->colliderCount();
}
BENCHMARK(BM_Step300BodiesOnCity)->Unit(benchmark::kMicrosecond);

void BM_Step300BodiesOnCitySettled(benchmark::State& state) {
    // The same bodies left alone until they rest (and sleep).
    City city(true);
    // 400 steps are 8 s of simulated time. The sleeping counter below tells how many of the 300
    // bodies had come to rest, which is needed to read the figure.
    for (int i = 0; i < 400; ++i)
        city.world->FixedStep(0.02f);
    for (auto _ : state)
        city.world->FixedStep(0.02f);
    int sleeping = 0;
    for (Rigidbody* rb : city.bodies)
        sleeping += rb->IsSleeping() ? 1 : 0;
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_Step300BodiesOnCitySettled)->Unit(benchmark::kMicrosecond);

void BM_RaycastGroundProbe(benchmark::State& state) {
    City city(false);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Vector3 p =
            city.streetPoints[i++ % city.streetPoints.size()] + Vector3(0.5f, 20, 0.5f);
        RaycastHit hit;
        // The ray starts 20 m up and is 40 m long, so it crosses the ground at y = 0 halfway. The
        // mask 1 << 8 = 256 selects the ground layer alone.
        hits += Physics::Raycast(p, Vec3::down, &hit, 40.0f, 1 << kGroundLayer) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    // The hits are checked once after the loop, which keeps error handling out of the timed part.
    if (hits != static_cast<int>(state.iterations()))
        state.SkipWithError("a ground probe missed");
}
BENCHMARK(BM_RaycastGroundProbe)->Unit(benchmark::kMicrosecond);

void BM_RaycastAcrossCity(benchmark::State& state) {
    City city(false);
    std::size_t i = 0;
    for (auto _ : state) {
        // The ray falls 1 cm per metre of x, so from 2 m up it reaches ground level after 200 m of
        // x unless a building stops it first.
        const Vector3 p = city.streetPoints[i++ % city.streetPoints.size()] + Vector3(0, 2, 0);
        benchmark::DoNotOptimize(Physics::Raycast(p, Vector3(1, -0.01f, 0.3f), 400.0f, kAllLayers));
    }
}
BENCHMARK(BM_RaycastAcrossCity)->Unit(benchmark::kMicrosecond);

void BM_SphereSweepBlast(benchmark::State& state) {
    // A rocket blast: radius 2 swept 2 m from a street point, every layer, no triggers.
    City city(false);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // The sphere spans y = -1 to 3 and starts 2.5 m towards a building face 3 m away, so where
        // a block stands it already overlaps both ground and building before it moves.
        const Vector3 p = city.streetPoints[i++ % city.streetPoints.size()] + Vector3(2.5f, 1, 0);
        auto hits = Physics::SphereCastAll(p, 2.0f, Vector3(1, 0, 0), 2.0f, kAllLayers,
                                           QueryTriggerInteraction::Ignore);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hitsPerSweep"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereSweepBlast)->Unit(benchmark::kMicrosecond);

// The same blast into a list the caller keeps, as the raw Bullet floor keeps its own.
void BM_SphereSweepBlastIntoList(benchmark::State& state) {
    City city(false);
    std::size_t i = 0, found = 0;
    // Declared outside the loop so that its storage can be reused from one sweep to the next.
    std::vector<RaycastHit> hits;
    for (auto _ : state) {
        const Vector3 p = city.streetPoints[i++ % city.streetPoints.size()] + Vector3(2.5f, 1, 0);
        Physics::SphereCastAll(p, 2.0f, Vector3(1, 0, 0), 2.0f, kAllLayers,
                               QueryTriggerInteraction::Ignore, hits);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hitsPerSweep"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereSweepBlastIntoList)->Unit(benchmark::kMicrosecond);

void BM_SphereSweepLong(benchmark::State& state) {
    City city(false);
    std::size_t i = 0;
    for (auto _ : state) {
        const Vector3 p = city.streetPoints[i++ % city.streetPoints.size()] + Vector3(0, 1.5f, 0);
        auto hits = Physics::SphereCastAll(p, 0.5f, Vector3(0.2f, 0, 1), 50.0f, kAllLayers,
                                           QueryTriggerInteraction::Ignore);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_SphereSweepLong)->Unit(benchmark::kMicrosecond);

}  // namespace
