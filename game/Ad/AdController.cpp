/*
 * Picks the ad service when the scene singleton starts and initialises it, leaving a service that
 * was set earlier in place.
 */
#include "game/Ad/AdController.h"

#include "game/Ad/MobileAdService.h"

namespace Quorvale::Ad {

void AdController::Start() {
    // A duplicate controller stops here, so it does not initialise the service again.
    if (Instance() != this)
        return;
    if (!ad)
        ad = MobileAdService::Instance();
    if (ad)
        ad->Init();
    else
        Engine::Log::Warning("AdController: no ad service; the game runs without ads");
}

}  // namespace Quorvale::Ad
