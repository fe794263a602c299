/*
 * Builds a small runtime and scene in SetUp, with a ground box, one pig and its attack zone, and
 * hands tests raw pointers to the parts they steer and measure. Tests call Settle first, then
 * change the character, stats or input and advance time with Step, since the scene moves on only
 * through those ticks. Probes, zone and layer mask are wired to each other in SetUp, so the pig
 * can find the ground without finding itself. The fixture owns only the runtime, and TearDown ends
 * it; the other pointers are for use between those two calls.
 */
#pragma once
// A pig body on flat ground, stepped one physics step per frame (0.02 s), with the same
// components as the game's pig and controlled stats.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Game/IDamagable.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterDamager.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Player/ChracterAnimator.h"
#include "game/Game/Player/Jetpack.h"
#include "game/Game/Player/PlayerActions.h"

namespace PigTest {

namespace Actions = Quorvale::Game::PlayerActions;

using namespace Engine;
using namespace Quorvale::Game;

// Passed to each tick as its frame time, so 50 steps make one second.
inline constexpr float kStep = 0.02f;
// Shared by the pig and its zone, and taken out of the ground mask, so that neither counts as
// ground.
inline constexpr int kPigLayer = 8;

// A damageable target with health; dead at 0 or less.
class Dummy : public Component, public IDamagable {
public:
    float health = 30;
    int hits = 0;
    // Not owned, and null until the first hit.
    IDamagable* lastDamager = nullptr;
    // Health is not clamped and hits after death still count: 30 health with hits of 10 is dead at
    // the third, and a fourth leaves -10 and hits at 4.
    void GetHit(IDamagable* damager, float damage) override {
        health -= damage;
        ++hits;
        lastDamager = damager;
    }
    Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return health <= 0; }
};

class PigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Physics settings outlive a test, so each one starts by putting them back.
        Physics::ResetSettings();
        rt = std::make_unique<Runtime>();
        Scene* scene = SceneManager::GetActiveScene();
        ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, which puts the walkable surface at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});

        // Stays open to the end of SetUp, so fields assigned after AddComponent are still part of
        // the build.
        SceneBuildScope build(*scene);
        pig = GameObject::Create("Pig");
        pig->SetLayer(kPigLayer);
        auto* rbody = pig->AddComponent<Rigidbody>();
        rbody->SetMass(2);
        // Contacts cannot tip the pig over.
        rbody->SetConstraints(FreezeRotation);
        auto* capsule = pig->AddComponent<CapsuleCollider>();
        capsule->SetDirection(2);
        capsule->SetRadius(0.42f);
        capsule->SetHeight(1.4f);
        // The centre is one radius above the origin, so a capsule lying on its side touches the
        // ground with the pig at y = 0.
        capsule->SetCenter({0, 0.42f, 0});
        stats = pig->AddComponent<CharacterStats>();
        stats->speed = 5;
        stats->jumpForce = 12;
        stats->damage = 10;
        animator = pig->AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        for (const char* b : {"Attacking", "Running", "Jumping", "Death", "Dead"})
            controller->AddParameter(b, AnimatorParameterType::Bool);
        for (const char* f : {"Speed", "Turn"})
            controller->AddParameter(f, AnimatorParameterType::Float);
        controller->AddParameter("Rnd", AnimatorParameterType::Int);
        for (const char* t : {"Attack", "GetHit", "Run", "Jump"})
            controller->AddParameter(t, AnimatorParameterType::Trigger);
        // One state without a clip and no transitions: parameters can be set and read, but they
        // lead to no other state.
        controller->AddState("Idle", nullptr);
        animator->SetController(controller);
        pig->AddComponent<ChracterAnimator>();

        GameObject* zoneGo = GameObject::Create("Zone");
        zoneGo->SetLayer(kPigLayer);
        zoneGo->transform()->SetParent(pig->transform(), false);
        // With a box of size 1, the zone covers z 0.7 to 1.7 and y 0 to 1 in the pig's own space,
        // and it turns with the pig.
        zoneGo->transform()->SetLocalPosition({0, 0.5f, 1.2f});
        auto* zoneBox = zoneGo->AddComponent<BoxCollider>();
        zoneBox->SetIsTrigger(true);
        zoneBox->SetSize({1, 1, 1});
        zone = zoneGo->AddComponent<CharacterDamager>();
        zone->character = pig->transform();

        jetpack = pig->AddComponent<Jetpack>();
        jetpack->force = 16;
        // Acceleration leaves mass out, so the body's mass of 2 does not weaken the 16.
        jetpack->mode = ForceMode::Acceleration;
        bazooka = pig->AddComponent<Bazooka>();
        character = pig->AddComponent<Character>();
        character->jetpack = jetpack;
        character->bazooka = bazooka;
        // One probe near each corner of the body, 0.05 above the pig's origin; as children they
        // follow its moves and turns.
        for (Vector3 p : {Vector3(-0.27f, 0.05f, 0.36f), Vector3(0.27f, 0.05f, 0.36f),
                          Vector3(-0.27f, 0.05f, -0.36f), Vector3(0.27f, 0.05f, -0.36f)}) {
            GameObject* probe = GameObject::Create("Probe");
            probe->transform()->SetParent(pig->transform(), false);
            probe->transform()->SetLocalPosition(p);
            character->checkGroundPos.emplace_back(probe->transform());
        }
        // Every layer except bit 8.
        character->groundMask = ~(1 << kPigLayer);
        body = rbody;
    }

    void TearDown() override { rt.reset(); }

    // One frame of exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            rt->Tick(kStep);
    }
    // Lets the pig settle on the ground.
    void Settle() {
        // Half a second. A failed assertion here leaves only this helper, and the test that called
        // it runs on.
        Step(25);
        ASSERT_TRUE(character->grounded);
    }
    // In degrees and subject to wrap-around: a turn from 350 to 8 is 18 degrees, though the plain
    // difference is 342.
    float Yaw() const { return EulerAngles(pig->transform()->rotation()).y; }

    // The point is the centre of the box, which is 1.2 tall, so y = 0.6 stands it on the ground.
    // No rigidbody is added.
    GameObject* AddDummy(const Vector3& at, float health = 30) {
        GameObject* go = GameObject::Create("Dummy");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({0.6f, 1.2f, 0.6f});
        go->AddComponent<Dummy>()->health = health;
        return go;
    }

    std::unique_ptr<Runtime> rt;
    GameObject* ground = nullptr;
    GameObject* pig = nullptr;
    Rigidbody* body = nullptr;
    CharacterStats* stats = nullptr;
    Animator* animator = nullptr;
    CharacterDamager* zone = nullptr;
    Jetpack* jetpack = nullptr;
    Bazooka* bazooka = nullptr;
    Character* character = nullptr;
};

}  // namespace PigTest
