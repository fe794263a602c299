#pragma once
// The melee damage zone of one weapon: a trigger collider on a child of the pig that keeps
// the damageable things inside it in entry order and hits the first living one on attack.
#include <vector>

#include "engine/core/Engine.h"
#include "game/Game/IDamagable.h"

namespace Quorvale::Game {

class CharacterDamager : public Engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    // Hits the living thing that entered earliest with weaponMultiplierDamage x damage; when
    // every listed thing is dead (or gone) the list is emptied instead.
    void Attack(IDamagable* damager, float damage);

    // Designer-set: the pig's own transform, so that the pig never hits itself.
    Engine::Ref<Engine::Transform> character;
    std::vector<Engine::Ref<IDamagable>> damagables;
    Engine::Ref<IDamagable> enterDamagableCache;
    Engine::Ref<IDamagable> exitDamagableCache;
    // Designer-set per weapon zone.
    float weaponMultiplierDamage = 1.0f;
};

}  // namespace Quorvale::Game
