/*
 * Opens googlePlayurl on a click; the listener keeps the text copied at Start.
 */
#include "game/Utils/OpenURL.h"

#include "engine/platform/OpenUrl.h"

namespace Quorvale::Utils {

void OpenURL::Start() {
    if (!button)
        return;
    button->onClick.AddListener([url = googlePlayurl] { Engine::Platform::OpenUrl(url); });
}

}  // namespace Quorvale::Utils
