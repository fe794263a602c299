/*
 * Gathers the chosen level's officers and bosses into one list in Awake, then a repeating check
 * picks the nearest living one and Update turns this object towards it every frame. The choice can
 * therefore be up to one check old, while the aim still follows the target's movement. With
 * nothing to track, the object destroys itself.
 */
#include "game/Game/Levels/SceneLevelTargets.h"

#include "engine/render/MeshRenderer.h"
#include "game/Data/GameData.h"
#include "game/Game/IDamagable.h"
#include "game/Game/Police/PoliceEnemy.h"
#include "game/Game/Population/EnemyBoss.h"

namespace Quorvale::Data::Levels {

void SceneLevelTargets::Awake() {
    int index = levelIndex;
    // With levelIndex -1 and a current level of 3, five entries give the entry at index 3; with
    // only three entries the index is out of range, no target is added and the object is
    // destroyed.
    if (index < 0) {
        const GameData* data = GameData::Instance();
        index = data && data->levelData ? data->levelData->CurrentLevelIndex() : 0;
    }
    const bool known = index >= 0 && index < static_cast<int>(targetsForLevel.size());
    if (known) {
        const LevelTarget& entry = targetsForLevel[static_cast<std::size_t>(index)];
        for (const auto& officer : entry.targets)
            if (Game::PoliceEnemy* p = officer.get())
                targets.emplace_back(static_cast<Game::IDamagable*>(p));
        for (const auto& boss : entry.targetsEnemyBoss)
            if (Game::EnemyBoss* b = boss.get())
                targets.emplace_back(static_cast<Game::IDamagable*>(b));
        thisLevelTargets = entry;
    }
    hasTargets_ = !targets.empty();
    if (!hasTargets_)
        Engine::Object::Destroy(gameObject());
}

// Pairs with OnDisable, which stops the loop, so switching the object off and on never leaves two
// checks running.
void SceneLevelTargets::OnEnable() {
    if (hasTargets_)
        StartCoroutine(FindTarget());
}

void SceneLevelTargets::OnDisable() {
    StopAllCoroutines();
}

Engine::Routine SceneLevelTargets::FindTarget() {
    for (;;) {
        Check();
        co_await Engine::WaitSeconds(kCheckSeconds);
    }
}

void SceneLevelTargets::Check() {
    const Engine::Transform* player = playerTransform.get();
    if (!player)
        return;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : targets) {
        // A target whose scene object is gone reads as null: dead.
        Game::IDamagable* t = ref.get();
        if (!t || t->IsDead())
            continue;
        const float d = glm::distance(player->position(), t->Position());
        if (d < best) {
            currentTarget = ref;
            best = d;
        }
    }
    // Only the renderer is switched, so the check keeps running and can show the arrow again: a
    // nearest target at 14 units shows it, one at 6 hides it.
    if (Engine::Render::MeshRenderer* r = arrowRenderer.get())
        r->SetEnabled(best > kHideDistance);
}

void SceneLevelTargets::Update() {
    const Game::IDamagable* t = currentTarget.get();
    if (!t)
        return;
    const Engine::Vector3 to = t->Position() - transform()->position();
    // A zero vector has no direction to normalise, so the last rotation is kept when the two
    // positions coincide.
    if (Engine::SqrMagnitude(to) > 1e-8f)
        transform()->SetRotation(Engine::LookRotation(Engine::Normalized(to), Engine::Vec3::up));
}

}  // namespace Quorvale::Data::Levels
