/*
 * Gives callers one shared localization service: a running instance is returned with its settings
 * untouched, and only when there is none is an object created, given the component and told its
 * two font files.
 */
#include "content/Localization/LocalizationServiceObject.h"

#include "engine/core/GameObject.h"
#include "game/Localization/LocalizationService.h"

namespace Content {

Localization::LocalizationService* EnsureLocalizationService(Engine::Scene* scene) {
    if (Localization::LocalizationService* running =
            Localization::LocalizationService::Instance()) {
        return running;
    }
    auto* go = Engine::GameObject::Create("LocalizationService", scene);
    auto* service = go->AddComponent<Localization::LocalizationService>();
    service->defaultFont.font = kDefaultFontFile;
    service->russianFont.font = kRussianFontFile;
    return service;
}

}  // namespace Content
