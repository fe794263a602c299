/*
 * Each test gets its runtime from the base fixture and advances it through Steps, so simulated
 * time is counted in whole fixed steps. The builders set layer and position before attaching the
 * collider, and they add no rigid body. An object becomes a moving body only when the test also
 * passes it to Body. TriggerLog goes on any object whose callbacks matter and is read back through
 * Count or its entries.
 */
#pragma once
// Fixture and builders for the physics tests: a fresh runtime per test, default physics
// settings, and objects with colliders made in one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestRuntime.h"

namespace PhysicsTest {

using namespace Engine;

// Records every trigger callback it receives, with the other collider.
class TriggerLog final : public Component {
public:
    struct Entry {
        char kind;  // 'E'nter, 'S'tay, e'X'it
        Collider* other;
        long step;
    };
    void OnTriggerEnter(Collider& c) override { Add('E', c); }
    void OnTriggerStay(Collider& c) override { Add('S', c); }
    void OnTriggerExit(Collider& c) override { Add('X', c); }
    // A null `other` counts every entry of that kind. Colliders are compared by address and never
    // dereferenced, so counting works even after a logged collider is gone.
    int Count(char kind, const Collider* other = nullptr) const {
        int n = 0;
        for (const Entry& e : entries)
            if (e.kind == kind && (!other || e.other == other))
                ++n;
        return n;
    }
    std::vector<Entry> entries;

private:
    void Add(char k, Collider& c) {
        entries.push_back({k, &c, static_cast<long>(Time::frameCount())});
    }
};

class PhysicsFixture : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetSettings();
    }
    // The reset comes last, so a setting changed by a test that stopped at a failed ASSERT does
    // not reach the next one.
    void TearDown() override {
        RuntimeTest::TearDown();
        Physics::ResetSettings();
    }

    // Exactly `n` fixed steps of 0.02 s (one per frame).
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            runtime->Tick(0.02f);
    }
    PhysicsWorld& World() { return PhysicsWorld::Of(*runtime->activeScene()); }

    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size,
                    int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // Centre -0.5 and height 1 put the top at y = 0, so a ball of radius 0.5 rests at y = 0.5.
    GameObject* Floor(int layer = 0) { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, layer); }
    GameObject* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f,
                     int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    static Rigidbody* Body(GameObject* go, float mass = 1.0f) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
};

}  // namespace PhysicsTest
