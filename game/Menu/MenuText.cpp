/*
 * Asks the localization service anew on each call and keeps no text of its own.
 */
#include "game/Menu/MenuText.h"

#include "game/Localization/LocalizationService.h"

namespace Quorvale::Menu {

std::string MenuText(const std::string& key) {
    if (auto* service = ::Localization::LocalizationService::Instance()) {
        return service->GetTextByKey(key);
    }
    return key;
}

}  // namespace Quorvale::Menu
