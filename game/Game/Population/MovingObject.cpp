/*
 * Sends a finished object back through its controller, or straight to the pool when it has none.
 */
#include "game/Game/Population/MovingObject.h"

#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Population/TrafficController.h"

namespace Quorvale::Game {

void MovingObject::GiveBack(const char* kind) {
    // Going through the controller also takes the object off its spawned list, freeing a place
    // under maxObjectCount.
    if (TrafficController* c = controller.get()) {
        c->ReturnInPull(this);
        return;
    }
    Engine::Log::Warning(std::string(kind) + " '" + name() +
                         "' has no traffic controller; given straight to the pool");
    try {
        ObjectPoolManager::Instance()->Release(gameObject());
    } catch (const Hushwell::HushwellPoolException&) {
        // logged by the pool: the object stays where it is
    }
}

}  // namespace Quorvale::Game
