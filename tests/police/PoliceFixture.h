#pragma once
// The population's flat street with the police pools added, a police controller that spawns
// nothing until asked, and helpers to hand out officers and cruisers by hand.
#include "content/Police/PoliceNames.h"
#include "content/Police/PoliceTemplates.h"
#include "game/Game/Police/PoliceController.h"
#include "game/Game/Police/PoliceEnemy.h"
#include "game/Game/Police/PoliceEnemyCar.h"
#include "population/PopulationFixture.h"

namespace PoliceTest {

using namespace PopulationTest;
namespace Cop = Content::Police;

class PoliceFixture : public PopulationFixture {
protected:
    void SetUp() override {
        PopulationFixture::SetUp();
        Cop::AddPools(*pool);
        Steps(1);  // the pool fills its copies on its first frame
    }

    // A controller with the given per-star lists and limits (index 0 is one star), around
    // a player at the origin. It spawns every `spawnTime` seconds.
    PoliceController* MakePolice(const std::vector<std::vector<std::string>>& lists,
                                 const std::vector<int>& limits, float spawnTime = 1000) {
        SceneBuildScope build(*scene);
        auto* c = GameObject::Create("Police")->AddComponent<PoliceController>();
        std::vector<std::string>* names[5] = {&c->oneStarEnemies, &c->twoStarEnemies,
                                              &c->threeStarEnemies, &c->fourStarEnemies,
                                              &c->fiveStarEnemies};
        int* max[5] = {&c->oneStarMaxObjectCount, &c->twoStarMaxObjectCount,
                       &c->threeStarMaxObjectCount, &c->fourStarMaxObjectCount,
                       &c->fiveStarMaxObjectCount};
        for (std::size_t i = 0; i < 5; ++i) {
            if (i < lists.size())
                *names[i] = lists[i];
            if (i < limits.size())
                *max[i] = limits[i];
        }
        c->spawnTime = spawnTime;
        c->spawnMinRadius = 5;
        c->spawnMaxRadius = 20;
        c->spawnDestroyRadius = 80;
        c->raycastMask = 1 << 0;
        c->carLayerMask = 1 << Pop::kCarLayer;
        c->dontSpawnIfCloserThen = 0.5f;
        return c;
    }

    PoliceEnemy* Officer(const Vector3& at, PoliceController* by = nullptr) {
        auto* o = Acquire<PoliceEnemy>(Cop::kOfficer, at);
        if (o)
            o->controller = by;
        return o;
    }
    PoliceEnemyCar* Cruiser(const Vector3& at, PoliceController* by = nullptr) {
        auto* c = Acquire<PoliceEnemyCar>(Cop::kCruiser, at);
        if (c)
            c->controller = by;
        return c;
    }

    // Raises the hub's score-change event `n` times.
    void ScoreChanges(int n) {
        for (int i = 0; i < n; ++i)
            hub->LevelScoresChanged.Raise(i);
    }
};

}  // namespace PoliceTest
