#pragma once
// Shared fixture of the navigation tests: a runtime with its own data folder, and small
// triangle-soup levels (a floor, a wall across it, buildings, islands).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "support/TestRuntime.h"

namespace NavTest {

using namespace Engine;

// A 40 x 40 m floor at y = 0.
inline NavMeshInput Floor() {
    NavMeshInput in;
    in.AddQuad({-20, 0, -20}, {20, 0, 20}, NavArea::Walkable);
    return in;
}

// The floor with a 1 m thick, 2 m high wall along z from -8 to 8 at x = 0.
inline NavMeshInput FloorWithWall() {
    NavMeshInput in = Floor();
    in.AddBox({0, 1, 0}, {1, 2, 16}, NavArea::Obstacle);
    return in;
}

class NavWorldTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        scene = SceneManager::GetActiveScene();
        world = NavigationWorld::Of(*scene);
    }

    NavMeshAgent* MakeAgent(const std::string& name, const Vector3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        return go->AddComponent<NavMeshAgent>();
    }

    // Runs frames until pred holds or `seconds` of game time have passed; true if it held.
    template <class Pred>
    bool RunUntil(Pred pred, float seconds, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            runtime->Tick(dt);
            if (pred())
                return true;
        }
        return false;
    }

    Scene* scene = nullptr;
    NavigationWorld* world = nullptr;
};

}  // namespace NavTest
