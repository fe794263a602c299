/*
 * Asks the countdown first and the ad service's screen second; with no service or no screen, the
 * second answer is false.
 */
#include "game/Ad/AdOnScreen.h"

#include "game/Ad/AdBreakScreen.h"
#include "game/Ad/HouseAdScreen.h"
#include "game/Ad/MobileAdService.h"

namespace Quorvale::Ad {

bool AdOnScreen() {
    if (AdBreakScreen::AnyCounting())
        return true;
    auto* service = MobileAdService::Instance();
    return service && service->screen && service->screen->IsPresenting();
}

}  // namespace Quorvale::Ad
