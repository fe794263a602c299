/*
 * Makes the button on its own object open the running app's store page; the address is fixed at
 * Start, and without a button nothing happens.
 */
#include "game/Utils/RateApp.h"

#include "engine/platform/OpenUrl.h"
#include "engine/ui/Button.h"
#include "game/Utils/Links.h"

namespace Quorvale::Utils {

void RateApp::Start() {
    auto* button = gameObject()->GetComponent<Engine::UI::Button>();
    if (!button)
        return;
    const LinkSettings& s = LinkSettings::Current();
    const std::string url = Links::StorePage(s, s.packageName);
    button->onClick.AddListener([url] { Engine::Platform::OpenUrl(url); });
}

}  // namespace Quorvale::Utils
