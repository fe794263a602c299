/*
 * Runs a pickup's life between two hand-outs by the pool: enabling re-arms it, the first player
 * contact triggers the kind's effect, then the spawner is notified and the object released.
 */
#include "game/Game/Pickups/InterractibleItem.h"

#include "engine/physics/Collider.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Pickups/ItemController.h"

namespace Quorvale::Game {

void InterractibleItem::OnEnable() {
    used = false;
}

void InterractibleItem::OnTriggerEnter(Engine::Collider& other) {
    // A substring test, so a tag that merely contains "Player" also counts.
    if (other.gameObject()->tag().find(TAG) == std::string::npos)
        return;
    if (used)
        return;
    // Set before the effect runs, so a second player collider entering the trigger cannot pay out
    // again.
    used = true;
    Interract();
    if (ItemController* owner = itemController.get())
        owner->ItemCollected.Raise(this);
    ReturnToPool();
}

void InterractibleItem::WarnNoController(const char* what) {
    // The flag is not reset on enable, so a reused pickup stays quiet, and a warning from
    // Interract also silences the one in ReturnToPool.
    if (warned_)
        return;
    warned_ = true;
    Engine::Log::Warning("InterractibleItem: '" + gameObject()->name() +
                         "' has no item controller; " + what);
}

void InterractibleItem::ReturnToPool() {
    if (ItemController* owner = itemController.get()) {
        // Going through the spawner also removes the pickup from its list, which frees a place
        // under maxCount.
        owner->ReturnInPull(gameObject());
        return;
    }
    WarnNoController("released to the pool directly");
    try {
        ObjectPoolManager::Instance()->Release(gameObject());
    } catch (const Hushwell::HushwellPoolException&) {
        gameObject()->SetActive(false);  // logged by the pool; a spent pickup is never seen
    }
}

}  // namespace Quorvale::Game
