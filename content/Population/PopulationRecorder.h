#pragma once
// Watches a level run of the city for the runner's summary: cars wrecked, kills by kind
// (from the killed object's name), the bosses' states, the damage the pig took, and what
// the traffic controllers did.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Game/Population/EnemyBoss.h"

namespace Quorvale::Game {
class Character;
}

namespace Content::Population {

class PopulationRecorder : public Engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // "Pedestrian", "StreetThug", "Boss" or "other".
    static std::string KindOf(const std::string& objectName);

    int carsWrecked = 0;
    std::map<std::string, int> killsByKind;
    float damageTaken = 0;
    struct BossRecord {
        std::string name;
        Engine::Ref<Quorvale::Game::EnemyBoss> boss;
        std::string lastState = "Idle";
        float lastHealth = 0;
        bool pursued = false;  // it ever left Idle
    };
    std::vector<BossRecord> bosses;

private:
    void Attach();
    Engine::Ref<Quorvale::Game::Character> pig_;
    float lastHealth_ = -1;
    bool attached_ = false;
};

// Registers the summary provider (once).
void RegisterPopulationSummary();

}  // namespace Content::Population
