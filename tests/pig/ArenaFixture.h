/*
 * Every test starts from a newly loaded arena, with the pig and the first dummy already looked up.
 * Tests then hold or release virtual buttons and run frames to let the game respond. The runtime
 * is owned here, while the input, pig and dummy pointers are only borrowed and must not be used
 * after TearDown.
 */
#pragma once
// The arena scene as the game ships it (the pig from its template, the melee zone under the
// animated head, the dummies), with the input system and frames of a chosen length.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Arena/TargetDummy.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerActions.h"

namespace PigTest {

namespace Actions = Quorvale::Game::PlayerActions;

class ArenaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Physics::ResetSettings();
        Content::RegisterAll();
        // Seeded before the scene loads, so random draws made while loading repeat from run to
        // run.
        Engine::Random::InitState(12345);
        rt = std::make_unique<Engine::Runtime>();
        input = &Engine::InputSystem::Ensure();
        Engine::SceneManager::LoadScene("arena");
        rt->Tick(0.0f);
        pig = Engine::FindObjectOfType<Quorvale::Game::Character>();
        // A failed ASSERT in SetUp skips the test body, so tests can use pig and dummy without
        // null checks.
        ASSERT_NE(pig, nullptr);
        dummy = Dummy("Dummy0");
        ASSERT_NE(dummy, nullptr);
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        rt.reset();
    }

    Content::Arena::TargetDummy* Dummy(const std::string& name) const {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go ? go->GetComponent<Content::Arena::TargetDummy>() : nullptr;
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            rt->Tick(dt);
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.11 s at 1/60 is 6.6, which becomes 7 frames
    // instead of being cut to 6.
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
    void Press(const char* button) { input->State().PressVirtualButton(button, this); }
    void Release(const char* button) { input->State().ReleaseVirtualButton(button, this); }

    std::unique_ptr<Engine::Runtime> rt;
    Engine::InputSystem* input = nullptr;
    Quorvale::Game::Character* pig = nullptr;
    Content::Arena::TargetDummy* dummy = nullptr;
};

}  // namespace PigTest
