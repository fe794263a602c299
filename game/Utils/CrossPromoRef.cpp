/*
 * Makes a button open the store page of playMarketBundle; the address is built once, when Start
 * runs.
 */
#include "game/Utils/CrossPromoRef.h"

#include "engine/platform/OpenUrl.h"
#include "game/Utils/Links.h"

namespace Quorvale::Utils {

void CrossPromoRef::Start() {
    if (!button)
        return;
    const std::string url = Links::StorePage(LinkSettings::Current(), playMarketBundle);
    button->onClick.AddListener([url] { Engine::Platform::OpenUrl(url); });
}

}  // namespace Quorvale::Utils
