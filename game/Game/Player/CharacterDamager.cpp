/*
 * Tracks what is inside the weapon's trigger and picks the target of a swing. The enter and exit
 * callbacks keep damagables up to date, and Attack walks it from the front, passing damage on
 * through IDamagable. Dead entries are purged only when an attack finds nobody alive.
 */
#include "game/Game/Player/CharacterDamager.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace Quorvale::Game {
namespace {

bool IsGone(const Engine::Ref<IDamagable>& d) {
    return !d;
}

}  // namespace

void CharacterDamager::Start() {
    damagables.clear();
}

void CharacterDamager::OnTriggerEnter(Engine::Collider& other) {
    IDamagable* d = other.gameObject()->GetComponent<IDamagable>();
    enterDamagableCache = d;
    if (!d)
        return;
    if (Engine::Transform* self = character.get()) {
        if (Engine::SqrMagnitude(d->Position() - self->position()) < 1e-10f)
            return;
    }
    // An object with two colliders is listed twice and each exit removes one entry, so it stays a
    // target until both have left.
    damagables.emplace_back(d);
}

void CharacterDamager::OnTriggerExit(Engine::Collider& other) {
    IDamagable* d = other.gameObject()->GetComponent<IDamagable>();
    exitDamagableCache = d;
    if (!d)
        return;
    auto it = std::find_if(damagables.begin(), damagables.end(),
                           [d](const Engine::Ref<IDamagable>& r) { return r.get() == d; });
    if (it != damagables.end())
        damagables.erase(it);
}

void CharacterDamager::Attack(IDamagable* damager, float damage) {
    if (damagables.empty())
        return;
    for (const auto& entry : damagables) {
        IDamagable* target = entry.get();
        // A destroyed entry counts as dead.
        if (!target || target->IsDead())
            continue;
        target->GetHit(damager, weaponMultiplierDamage * damage);
        // Returning at once also keeps the loop valid if the hit changed the list.
        return;
    }
    std::erase_if(damagables,
                  [](const Engine::Ref<IDamagable>& r) { return IsGone(r) || r->IsDead(); });
}

}  // namespace Quorvale::Game
