/*
 * Gives each test a fresh street scene and the helpers to fill it and run it. SetUp builds the
 * ground, the pool and the hub, and the hub's signals are recorded in the fixture's own fields for
 * tests to compare. A test then adds what it needs: a navigation mesh, a player, point chains, a
 * controller. Objects can be taken from the pool after one step has let it start. Time moves only
 * when a test asks for steps, so every wait is an exact number of frames.
 */
#pragma once
// A flat street for the population tests: ground with a navigation mesh, the level-run hub,
// the object pool with the population's pools (small), and a stand-in player (a Character
// with stats and a body, tagged "Player"). The clock runs one physics step per frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Population/PathLoops.h"
#include "content/Population/PopulationNames.h"
#include "content/Population/PopulationTemplates.h"
#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Foundation/Utils/Point.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Population/TrafficController.h"
#include "support/TestRuntime.h"

namespace PopulationTest {

using namespace Engine;
using namespace Quorvale::Game;
namespace Pop = Content::Population;

// Seconds of game time per step, so fifty steps make one second.
inline constexpr float kStep = 0.02f;

// A damageable thing that records its hits.
class HitLog : public Component, public IDamagable {
public:
    int hits = 0;
    float taken = 0;
    IDamagable* lastDamager = nullptr;
    void GetHit(IDamagable* damager, float damage) override {
        ++hits;
        taken += damage;
        lastDamager = damager;
    }
    Vector3 Position() const override { return transform()->position(); }
    // Stays alive whatever it has taken; damage only adds up in the fields above.
    bool IsDead() const override { return false; }
};

class PopulationFixture : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetSettings();
        // A fixed seed makes random choices repeat from run to run.
        Random::InitState(7);
        scene = SceneManager::GetActiveScene();
        Pop::RegisterTemplates();
        GameObject* ground = GameObject::Create("Ground");
        // The box is one unit thick, so centring it at -0.5 puts its top at y = 0, level with the
        // quad in BuildNavMesh.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});

        GameObject* poolGo = GameObject::Create(ObjectPoolManager::kObjectName);
        pool = poolGo->AddComponent<ObjectPoolManager>();
        pool->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
        // Small pools let a test run one dry with a few spawns.
        Pop::AddPools(*pool, 3, 3);
        hub = GameObject::Create("GameState")->AddComponent<GameState>();
        hub->ScoresChanged.Subscribe(this, [this](int n) { scores.push_back(n); });
        hub->BotKill.Subscribe(this, [this](const std::string& n) { kills.push_back(n); });
        hub->CarDestroyed.Subscribe(this, [this] { ++carsDestroyed; });
    }
    void TearDown() override {
        // Runs while the recording fields still exist, since the hub's handlers captured this
        // fixture and write into them.
        runtime.reset();
        RuntimeTest::TearDown();
    }

    void BuildNavMesh() {
        NavigationWorld* nav = NavigationWorld::Of(*scene);
        NavMeshInput in;
        in.AddQuad({-100, 0, -100}, {100, 0, 100}, NavArea::Walkable);
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(nav->Build(in));
    }

    // The player stand-in: found by tag and by type like the real pig.
    Character* MakePlayer(const Vector3& at) {
        GameObject* go = GameObject::Create("Pig");
        go->SetTag("Player");
        go->SetLayer(8);
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(2);
        body->SetConstraints(FreezeRotation);
        go->AddComponent<SphereCollider>()->SetRadius(0.4f);
        playerStats = go->AddComponent<CharacterStats>();
        player = go->AddComponent<Character>();
        return player;
    }

    // A point chain through `at`, each point linked to the next (and back when twoWay).
    std::vector<Quorvale::Utils::Point*> Chain(const std::vector<Vector3>& at, bool loop,
                                               bool twoWay) {
        std::vector<Quorvale::Utils::Point*> pts;
        for (std::size_t i = 0; i < at.size(); ++i) {
            GameObject* go = GameObject::Create("P" + std::to_string(i));
            go->transform()->SetPosition(at[i]);
            pts.push_back(go->AddComponent<Quorvale::Utils::Point>());
        }
        // Linking needs a second pass because a point's next one must already exist.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const bool last = i + 1 == pts.size();
            if (!last || loop)
                pts[i]->nextPoint = pts[(i + 1) % pts.size()];
            // Adding the size before subtracting keeps the unsigned index from wrapping: with
            // three looped points, index 0 gives (0 + 3 - 1) % 3 = 2. Without a loop the first
            // point keeps no previous one.
            if (twoWay && (i > 0 || loop))
                pts[i]->previousPoint = pts[(i + pts.size() - 1) % pts.size()];
        }
        return pts;
    }

    // A controller over one group of `points`, never spawning by itself unless asked
    // (spawnTime far away).
    TrafficController* MakeController(
        const std::vector<Quorvale::Utils::Point*>& points, const std::vector<std::string>& names,
        float spawnTime = 1000,
        const std::function<void(TrafficController&)>& tune = [](TrafficController&) {}) {
        GameObject* group = GameObject::Create("Group");
        auto* spawner = group->AddComponent<Quorvale::Utils::PathPointSpawner>();
        for (auto* p : points)
            spawner->objects.emplace_back(p->transform());
        // Stays open until return, so the fields below and tune are all applied before the
        // controller wakes. Fields a test sets afterwards change a live controller.
        SceneBuildScope build(*scene);
        auto* c = GameObject::Create("Traffic")->AddComponent<TrafficController>();
        c->spawners.emplace_back(spawner);
        c->movingObjectNames = names;
        c->spawnTime = spawnTime;
        c->maxObjectCount = 10;
        c->spawnMaxRadius = 30;
        c->spawnDestroyRadius = 80;
        // The ground's layer; with a mask that misses it, intervals place nothing and count as
        // noGround.
        c->raycastMask = 1 << 0;
        c->carLayerMask = (1 << Pop::kCarLayer) | (1 << Pop::kWalkerLayer);
        c->dontSpawnIfCloserThen = 1;
        tune(*c);  // before it wakes, as scene data would be
        return c;
    }

    template <class T>
    T* Acquire(const char* poolName, const Vector3& at) {
        // Bypasses the controller, so the object is not listed there and the caller must set its
        // controller and target. Null means the pool gave nothing or the object has no T.
        GameObject* go = pool->Acquire(poolName, at, Quaternion(1, 0, 0, 0));
        return go ? go->GetComponent<T>() : nullptr;
    }

    void Steps(int n) { Tick(n, kStep); }
    // Adding a half rounds to the nearest step: a quotient of 239.999 for 4.8 seconds still gives
    // 240, where plain truncation would lose one.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    template <class Pred>
    bool StepUntil(Pred pred, float seconds) {
        // The predicate is tested after each step, never before the first, so a condition that
        // already holds still costs one step.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Steps(1);
            if (pred())
                return true;
        }
        return false;
    }

    Scene* scene = nullptr;
    ObjectPoolManager* pool = nullptr;
    GameState* hub = nullptr;
    // This and playerStats stay null until MakePlayer is called.
    Character* player = nullptr;
    CharacterStats* playerStats = nullptr;
    std::vector<int> scores;
    std::vector<std::string> kills;
    int carsDestroyed = 0;
};

}  // namespace PopulationTest
