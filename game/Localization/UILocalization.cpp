/*
 * Connects one label to the localization service: Start subscribes to language changes and finds
 * the outputs, and from then on a new key or a new language runs Localize. Localize looks the key
 * up and hands the result to SetTextValue, which converts line breaks, writes both outputs and
 * colours missing texts. OnDestroy ends the subscription.
 */
#include "game/Localization/UILocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Localization/LocalizationService.h"

namespace Localization {

namespace {
constexpr char kLineSeparator = '\n';
}

// Before Start the output references are still unset, so the text reaches the screen only when
// Start calls Localize again.
void UILocalization::SetKey(const std::string& value) {
    _key = value;
    Localize();
}

void UILocalization::Start() {
    LocalizationService* service = LocalizationService::Instance();
    // A label started again (taken from a pool) keeps its one subscription.
    if (service && service_.get() != service) {
        service->OnChangeLocalization.Subscribe(this, &UILocalization::OnChangeLocalization);
        service_ = service;
    }
    UiText = GetComponent<Engine::UI::Text>();
    MeshText = GetComponent<Engine::Render::TextMesh>();
    Localize();
}

void UILocalization::OnDestroy() {
    // Uses the remembered service, not Instance(), so the call goes to the one that was subscribed
    // to; a label that never started has none.
    if (LocalizationService* service = service_.get()) {
        service->OnChangeLocalization.Unsubscribe(this, &UILocalization::OnChangeLocalization);
    }
    service_ = nullptr;
}

void UILocalization::OnChangeLocalization() {
    Localize();
}

void UILocalization::Localize() {
    LocalizationService* service = LocalizationService::Instance();
    if (!service) {
        Engine::Log::Warning("UILocalization '" + name() + "': no localization service for key " +
                             _key);
        return;
    }
    SetTextValue(service->GetTextByKey(_key));
}

void UILocalization::SetTextValue(const std::string& value) {
    const std::string text = ParceText(value);
    Engine::UI::Text* uiText = UiText.get();
    Engine::Render::TextMesh* meshText = MeshText.get();
    if (uiText) {
        uiText->SetText(text);
    }
    if (meshText) {
        meshText->text = text;
    }
    if (text == LocalizationService::kEmptyText ||
        text == LocalizationService::ErrorKeyText(_key)) {
        if (uiText) {
            uiText->color = kMissingTextColor;
        }
        if (meshText) {
            meshText->color = kMissingTextColor;
        }
    }
}

std::string UILocalization::ParceText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A backslash in last place, or before another character, is copied as it is. The four
    // characters a, \, n, b come out as three: a, line break, b.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back(kLineSeparator);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool UILocalization::IsHasOutputHelper() const {
    return GetComponent<Engine::UI::Text>() != nullptr ||
           GetComponent<Engine::Render::TextMesh>() != nullptr;
}

}  // namespace Localization
