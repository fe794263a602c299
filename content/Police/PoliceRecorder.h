#pragma once
// Watches the police of a level run for the runner's summary: the wanted level and stars
// over time, units spawned by kind, officers killed and cruisers wrecked, and the longest
// stretch the pig stayed alive at three stars or more.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Game {
class Character;
class PoliceController;
class PoliceEnemyCar;
class PoliceObject;
}  // namespace Quorvale::Game

namespace Content::Police {

class PoliceRecorder : public Engine::Component {
public:
    static constexpr float kSampleSeconds = 10;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    struct Sample {
        float time;
        int level, stars, alive;
    };
    std::vector<Sample> timeline;
    // First time each star count was reached.
    std::map<int, float> starReachedAt;
    std::map<std::string, int> spawnedByKind;
    int officersKilled = 0;
    int cruisersWrecked = 0;
    int peakAlive = 0;
    // Seconds the pig was alive at three stars or more, since the third star came.
    float aliveAtThreeStars = 0;
    bool pigDied = false;

private:
    void OnSpawned(Quorvale::Game::PoliceObject* obj);
    void OnKill(const std::string& name);
    void TakeSample();

    Engine::Ref<Quorvale::Game::PoliceController> police_;
    Engine::Ref<Quorvale::Game::Character> pig_;
    std::vector<Engine::Ref<Quorvale::Game::PoliceEnemyCar>> cruisers_;
    std::vector<bool> cruiserWasDead_;
    float nextSample_ = 0;
    bool subscribed_ = false;
};

// Registers the summary provider (once).
void RegisterPoliceSummary();

}  // namespace Content::Police
