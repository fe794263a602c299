#pragma once
// The arrow that points the player to the nearest living target of the current level (the
// officers and bosses the designers assigned to it), hidden within 10 units of it. A level
// without targets has no arrow.
#include <limits>
#include <vector>

#include "engine/core/Engine.h"

namespace Engine::Render {
class MeshRenderer;
}
namespace Quorvale::Game {
class IDamagable;
class PoliceEnemy;
class EnemyBoss;
}  // namespace Quorvale::Game

namespace Quorvale::Data::Levels {

class SceneLevelTargets : public Engine::Component {
public:
    struct LevelTarget {
        std::vector<Engine::Ref<Game::PoliceEnemy>> targets;
        std::vector<Engine::Ref<Game::EnemyBoss>> targetsEnemyBoss;
    };

    static constexpr float kCheckSeconds = 0.9f;
    static constexpr float kHideDistance = 10.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    Game::IDamagable* CurrentTarget() const { return currentTarget.get(); }

    // Designer-set.
    Engine::Ref<Engine::Transform> playerTransform;
    std::vector<LevelTarget> targetsForLevel;
    Engine::Ref<Engine::Render::MeshRenderer> arrowRenderer;
    // The level whose entry is used; below 0, the catalogue's current level.
    int levelIndex = -1;

private:
    Engine::Routine FindTarget();
    void Check();

    std::vector<Engine::Ref<Game::IDamagable>> targets;
    LevelTarget thisLevelTargets;
    Engine::Ref<Game::IDamagable> currentTarget;
    bool hasTargets_ = false;
};

}  // namespace Quorvale::Data::Levels
