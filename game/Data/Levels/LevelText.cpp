/*
 * Resolves a localization key through the running service, falling back to the key as visible
 * text.
 */
#include "game/Data/Levels/LevelText.h"

#include "game/Localization/LocalizationService.h"

namespace Quorvale::Data::Levels {

std::string LevelText(const std::string& key) {
    auto* service = ::Localization::LocalizationService::Instance();
    return service ? service->GetTextByKey(key) : key;
}

}  // namespace Quorvale::Data::Levels
