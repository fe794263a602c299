/*
 * Lays out the settings panel and connects it to the components that run it. Element places a
 * rectangle, the Add functions put texts and arrows on such rectangles, and AddRow joins them into
 * a label, two arrows and a value box. BuildSettingsPanel stacks three rows and hands their parts
 * to the quality, sound and language components on the panel's root. BuildSettingsScene shows the
 * same panel in a scene of its own.
 */
#include "content/Menu/SettingsPanel.h"

#include <string>

#include "content/ContentRegistry.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Menu/LanguageSelector.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Localization/LocKey.h"
#include "game/Localization/UILocalization.h"
#include "game/Menu/Settings/GraphicSettingsController.h"
#include "game/Menu/Settings/SoundSettings.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

constexpr Vector2 kPanelSize{720, 470};
constexpr float kRowTop = 140;
constexpr float kRowStep = 100;
constexpr Vector2 kArrowSize{64, 64};
const Color kPanelColor{0.97f, 0.93f, 0.86f, 1};
const Color kInkColor{0.20f, 0.13f, 0.16f, 1};
const Color kArrowColor{0.93f, 0.42f, 0.55f, 1};
const Color kValueColor{0.99f, 0.98f, 0.95f, 1};

// Anchor and pivot are fractions, of the parent and of the element itself: {0.5, 0.5} is the
// centre, the default pivot, while the rows use {0, 0} for both and so measure from corner to
// corner.
UI::RectTransform* Element(const std::string& name, Engine::Transform* parent, Vector2 anchor,
                           Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* rect = go->AddComponent<UI::RectTransform>();
    rect->SetAnchored(anchor, position, size, pivot);
    return rect;
}

UI::Text* AddText(UI::RectTransform* rect, float size, UI::TextAnchor alignment, Color color) {
    auto* text = rect->gameObject()->AddComponent<UI::Text>();
    text->fontSize = size;
    text->alignment = alignment;
    text->color = color;
    text->wrap = false;
    return text;
}

// A text that shows a key's text and follows the language.
UI::Text* AddLabel(UI::RectTransform* rect, std::string_view key, float size,
                   UI::TextAnchor alignment, Color color) {
    UI::Text* text = AddText(rect, size, alignment, color);
    rect->gameObject()->AddComponent<Localization::UILocalization>()->_key = std::string(key);
    return text;
}

UI::Button* AddArrow(const std::string& name, Engine::Transform* parent, Vector2 position,
                     const char* glyph) {
    UI::RectTransform* rect = Element(name, parent, {0, 0}, position, kArrowSize, {0, 0});
    rect->gameObject()->AddComponent<UI::Image>()->color = kArrowColor;
    auto* button = rect->gameObject()->AddComponent<UI::Button>();
    // The sign gets an element of its own under the button, so it can sit 2 units off the middle
    // without moving the button's image.
    UI::RectTransform* glyphRect =
        Element("Glyph", rect->transform(), {0.5f, 0.5f}, {0, -2}, kArrowSize);
    AddText(glyphRect, 40, UI::TextAnchor::MiddleCenter, Color::White())->SetText(glyph);
    return button;
}

SettingsPanel::Row AddRow(const std::string& name, Engine::Transform* panel, int index,
                          std::string_view labelKey) {
    SettingsPanel::Row row;
    // The rows start at 140, 240 and 340, and the last ends at 340 + 64 = 404, inside the panel's
    // 470. A fourth would end at 504, so kPanelSize would have to grow with it.
    const float y = kRowTop + kRowStep * static_cast<float>(index);
    UI::RectTransform* label =
        Element(name + "Label", panel, {0, 0}, {40, y}, {230, kArrowSize.y}, {0, 0});
    row.label = AddLabel(label, labelKey, 30, UI::TextAnchor::MiddleLeft, kInkColor);
    // Across the panel's 720, the label ends at 270, the left arrow takes 290 to 354, the value
    // box 364 to 616 and the right arrow 626 to 690. These x positions are plain numbers, so a
    // change of kArrowSize or of a width means moving them too.
    row.left = AddArrow(name + "Left", panel, {290, y}, "<");
    UI::RectTransform* valueBox =
        Element(name + "Value", panel, {0, 0}, {364, y}, {252, kArrowSize.y}, {0, 0});
    valueBox->gameObject()->AddComponent<UI::Image>()->color = kValueColor;
    UI::RectTransform* valueText =
        Element(name + "Text", valueBox->transform(), {0.5f, 0.5f}, {0, 0}, {252, kArrowSize.y});
    // Left without a text here: the quality and sound components are given theirs to write, and
    // the language row's value follows a key.
    row.value = AddText(valueText, 28, UI::TextAnchor::MiddleCenter, kInkColor);
    row.right = AddArrow(name + "Right", panel, {626, y}, ">");
    return row;
}

}  // namespace

SettingsPanel BuildSettingsPanel(Engine::Transform* parent) {
    SettingsPanel panel;
    UI::RectTransform* root = Element("SettingsPanel", parent, {0.5f, 0.5f}, {0, 0}, kPanelSize);
    root->gameObject()->AddComponent<UI::Image>()->color = kPanelColor;
    panel.root = root->gameObject();

    UI::RectTransform* title =
        Element("Title", root->transform(), {0.5f, 0}, {0, 40}, {kPanelSize.x, 64}, {0.5f, 0});
    panel.title = AddLabel(title, Localization::LocKey("settings"), 46,
                           UI::TextAnchor::MiddleCenter, kInkColor);

    panel.quality = AddRow("Quality", root->transform(), 0, Localization::LocKey("quality"));
    panel.sound = AddRow("Sound", root->transform(), 1, Localization::LocKey("sound"));
    panel.language = AddRow("Language", root->transform(), 2, Localization::LocKey("language"));
    // The language row shows the current language's own name.
    panel.language.value->gameObject()->AddComponent<Localization::UILocalization>()->_key =
        std::string(Localization::LocKey("languageName"));

    auto* graphics =
        panel.root->AddComponent<Quorvale::Menu::Settings::GraphicSettingsController>();
    graphics->moveLeftButton = panel.quality.left;
    graphics->moveRightButton = panel.quality.right;
    graphics->textCurrentQuailty = panel.quality.value;
    panel.graphics = graphics;

    auto* sound = panel.root->AddComponent<Quorvale::Menu::Settings::SoundSettings>();
    sound->moveLeftButton = panel.sound.left;
    sound->moveRightButton = panel.sound.right;
    sound->textCurrentState = panel.sound.value;
    panel.soundSettings = sound;

    // Comes after the other two components because it needs both: when the language changes, it
    // has them write their value texts again. It is given no value text of its own.
    auto* language = panel.root->AddComponent<LanguageSelector>();
    language->moveLeftButton = panel.language.left;
    language->moveRightButton = panel.language.right;
    language->graphics = graphics;
    language->sound = sound;
    // The root is passed, so the title, the labels and the values below it all change font with
    // the language.
    language->panel = panel.root;
    panel.languageSelector = language;
    return panel;
}

void BuildSettingsScene(Engine::Scene& scene) {
    EnsureLocalizationService(&scene);

    auto* camera = Engine::GameObject::Create("Main Camera", &scene);
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 2, -6});
    camera->AddComponent<Engine::Render::Camera>();

    auto* canvasObject = Engine::GameObject::Create("Canvas", &scene);
    canvasObject->AddComponent<UI::Canvas>();
    auto* backdrop = Engine::GameObject::Create("Backdrop", &scene);
    backdrop->transform()->SetParent(canvasObject->transform(), false);
    // Stretched over the whole canvas and made before the panel, so it forms the background behind
    // it.
    backdrop->AddComponent<UI::RectTransform>()->SetStretch();
    backdrop->AddComponent<UI::Image>()->color = Color(0.18f, 0.32f, 0.52f, 1);
    // The returned pointers can be dropped, since the panel's components already hold the parts
    // they work with.
    BuildSettingsPanel(canvasObject->transform());
}

namespace {
void Register() {
    Engine::SceneManager::RegisterScene(kSettingsSceneName, BuildSettingsScene);
}
SNOUT_CONTENT_REGISTRATION(Register);
}  // namespace

}  // namespace Content
