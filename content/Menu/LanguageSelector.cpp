/*
 * Moves the game through its shipped languages and keeps the settings panel in line with the
 * choice. An arrow click runs Step, which changes nothing but the service's language; the
 * service's change event then leads to OnLanguageChanged, which updates fonts and texts. Start
 * makes that subscription and OnDestroy takes it back.
 */
#include "content/Menu/LanguageSelector.h"

#include <map>
#include <string>

#include "content/Localization/LanguageList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "game/Localization/LocalizationService.h"

namespace Content {

namespace {

// Keeps fonts by file name, so going back to a language does not load its file again. An empty
// name or a failed load is stored as the default font and is not retried either.
Engine::Render::FontPtr FontFor(const std::string& file) {
    static std::map<std::string, Engine::Render::FontPtr> loaded;
    auto it = loaded.find(file);
    if (it == loaded.end()) {
        Engine::Render::FontPtr font = file.empty() ? nullptr : Engine::Render::Font::Load(file);
        it = loaded.emplace(file, font ? font : Engine::Render::Font::Default()).first;
    }
    return it->second;
}

}  // namespace

void LanguageSelector::Start() {
    if (Engine::UI::Button* right = moveRightButton.get())
        right->onClick.AddListenerWhileAlive(this, [](LanguageSelector& s) { s.Step(+1); });
    if (Engine::UI::Button* left = moveLeftButton.get())
        left->onClick.AddListenerWhileAlive(this, [](LanguageSelector& s) { s.Step(-1); });
    if (auto* service = Localization::LocalizationService::Instance()) {
        service->OnChangeLocalization.Subscribe(this, &LanguageSelector::OnLanguageChanged);
    }
    // Called once directly, because the language may have been chosen before this component
    // subscribed.
    OnLanguageChanged();
}

void LanguageSelector::OnDestroy() {
    if (auto* service = Localization::LocalizationService::Instance()) {
        service->OnChangeLocalization.UnsubscribeAll(this);
    }
}

void LanguageSelector::Step(int delta) {
    auto* service = Localization::LocalizationService::Instance();
    const auto languages = ShippedLanguages();
    const int count = static_cast<int>(languages.size());
    if (!service || count <= 0) {
        return;
    }
    int index = 0;
    for (int i = 0; i < count; ++i) {
        if (languages[static_cast<size_t>(i)] == service->Localization()) {
            index = i;
        }
    }
    // Adding count keeps a step to the left in range: from 0 in a list of 3, -1 % 3 is -1, and (-1
    // + 3) % 3 gives 2, the last language. A current language that is not in the list counts as
    // index 0.
    index = ((index + delta) % count + count) % count;
    service->Localization(std::string(languages[static_cast<size_t>(index)]));
}

void LanguageSelector::OnLanguageChanged() {
    auto* service = Localization::LocalizationService::Instance();
    if (!service) {
        return;
    }
    if (Engine::GameObject* root = panel.get()) {
        const Engine::Render::FontPtr font = FontFor(service->GetFontByLocalization());
        for (Engine::UI::Text* text : root->GetComponentsInChildren<Engine::UI::Text>(true)) {
            text->font = font;
        }
    }
    if (auto* g = graphics.get(); g && g->isActiveAndEnabled()) {
        g->SetCurrentQualityText(g->IndexCurrentQuality());
    }
    if (auto* s = sound.get(); s && s->isActiveAndEnabled()) {
        s->SetStateText(s->CurrentSoundState());
    }
}

}  // namespace Content
