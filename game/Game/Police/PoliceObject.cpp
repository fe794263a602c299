/*
 * Gives police units two services that go through their controller: red damage numbers and the way
 * back. Both cope without one: ShowDamage logs and skips the number, while GiveBack turns to the
 * pool and, failing that, switches the object off.
 */
#include "game/Game/Police/PoliceObject.h"

#include <set>

#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Police/PoliceController.h"
#include "game/Game/Population/DamageText.h"

namespace Quorvale::Game {
namespace {
void WarnOnce(const char* who, const char* what) {
    // Lives for the whole program and is keyed by caller kind plus reason, so many cars without a
    // controller log one line, while a different reason still gets its own.
    static std::set<std::string> warned;
    if (warned.insert(std::string(who) + what).second)
        Engine::Log::Warning(std::string(who) + ": " + what + "; damage numbers are not shown");
}
}  // namespace

void PoliceObject::ShowDamage(const Engine::Vector3& position, float damage,
                              const char* who) const {
    const PoliceController* c = controller.get();
    if (!c) {
        WarnOnce(who, "no police controller");
        return;
    }
    PopupController* popup = c->popup.get();
    if (!popup) {
        WarnOnce(who, "the police controller has no popup controller");
        return;
    }
    popup->Show(position, DamageText::Format(damage), Engine::Color(1, 0, 0, 1), 2.0f, 0.0f);
}

void PoliceObject::GiveBack(const char* who) {
    if (PoliceController* c = controller.get()) {
        c->ReturnInPull(this);
        return;
    }
    ObjectPoolManager* pool = nullptr;
    try {
        pool = ObjectPoolManager::Instance();
    } catch (const Hushwell::HushwellPoolException&) {
        pool = nullptr;  // logged by the pool
    }
    // The object's name is the key: finding it in the pool's library is what marks the unit as
    // pooled. If the pool could not be had, the unit is switched off below.
    if (pool && pool->PoolLibrary() && pool->PoolLibrary()->Find(gameObject()->name())) {
        Engine::Log::Warning(std::string(who) + " '" + name() +
                             "' has no police controller; given straight to the pool");
        pool->Release(gameObject());
        return;
    }
    // Placed in the scene by hand: nothing to give it back to, so it leaves the scene.
    gameObject()->SetActive(false);
}

}  // namespace Quorvale::Game
