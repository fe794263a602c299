#pragma once
// A level-run world for the gameplay tests: the content registered, a hub, a pool manager
// with the game's pools (or the ones a test asks for), and a clock driven by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/LevelRun/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "support/TestRuntime.h"

namespace GameplayTest {

class GameplayFixture : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Engine::Physics::ResetSettings();
        Content::RegisterAll();
        Engine::Random::InitState(777);
        scene = Engine::SceneManager::GetActiveScene();
        Engine::GameObject* hubGo = Engine::GameObject::Create("GameState");
        hub = hubGo->AddComponent<Quorvale::Game::GameState>();
        hub->ScoresChanged.Subscribe(this, [this](int n) { reported.push_back(n); });
        hub->CoinPicked.Subscribe(this, [this] { ++coinsPicked; });
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }

    // A started pool manager; `fill` adds the pools to its library.
    template <class Fill>
    ObjectPoolManager* MakePools(Fill fill, bool enforce = false) {
        Engine::GameObject* go = Engine::GameObject::Create(ObjectPoolManager::kObjectName);
        go->transform()->SetPosition({0, -200, 0});
        {
            Engine::SceneBuildScope scope(*go->scene());
            pools = go->AddComponent<ObjectPoolManager>();
            pools->m_enforcePooling = enforce;
            pools->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
            fill(*pools->m_poolLibrary);
        }
        Tick();
        return pools;
    }
    ObjectPoolManager* MakeGamePools(bool enforce = false) {
        return MakePools([](Hushwell::PoolLibrary& l) { Content::LevelRun::AddGameplayPools(l); },
                         enforce);
    }
    // The player's money, through GameData as the game keeps it.
    std::shared_ptr<Quorvale::Data::MoneyData> MakeMoney(int start = 0) {
        Engine::GameObject* go = Engine::GameObject::Create("GameData");
        auto* data = go->AddComponent<Quorvale::Data::GameData>();
        data->moneyData = std::make_shared<Quorvale::Data::MoneyData>();
        data->moneyData->SetMoney(start);
        return data->moneyData;
    }
    // A static floor whose top is at y = 0 on `layer`.
    Engine::GameObject* Floor(float size = 200, int layer = 10) {
        Engine::GameObject* go = Engine::GameObject::Create("Floor");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->SetLayer(layer);
        go->AddComponent<Engine::BoxCollider>()->SetSize({size, 1, size});
        return go;
    }
    int Sum() const {
        int s = 0;
        for (int n : reported)
            s += n;
        return s;
    }

    Engine::Scene* scene = nullptr;
    Quorvale::Game::GameState* hub = nullptr;
    ObjectPoolManager* pools = nullptr;
    std::vector<int> reported;  // every ScoresChanged amount
    int coinsPicked = 0;
};

}  // namespace GameplayTest
