/*
 * Builds menu and level screens from a few nested helpers. Rect places an object, Panel and Label
 * add an image or a text to it, KeyLabel adds a localization key to a Label, and Button puts one
 * of the two label kinds on a coloured face. Panels, labels and buttons are anchored at the
 * parent's centre, so their positions are offsets from there.
 */
#include "content/Levels/LevelUi.h"

#include <algorithm>

#include "content/Common/OnScreenControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Localization/UILocalization.h"

namespace Content::Levels::Ui {

using namespace Engine;

// Returns the object rather than the canvas component, since the other helpers take a GameObject
// as parent.
GameObject* Canvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject* go = GameObject::Create(name, &scene);
    go->AddComponent<UI::Canvas>()->sortOrder = sortOrder;
    return go;
}

UI::RectTransform* Rect(const std::string& name, GameObject* parent, Vector2 anchor,
                        Vector2 position, Vector2 size) {
    return MakeUiRect(name, parent, anchor, position, size);
}

GameObject* Cover(const std::string& name, GameObject* parent, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    // Stretching to the parent replaces the anchor, position and size that Rect would need.
    go->AddComponent<UI::RectTransform>()->SetStretch();
    go->AddComponent<UI::Image>()->color = color;
    return go;
}

GameObject* Panel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                  Color color) {
    UI::RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, position, size);
    rt->gameObject()->AddComponent<UI::Image>()->color = color;
    return rt->gameObject();
}

UI::Text* Label(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                float fontSize, Color color) {
    UI::RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, position, size);
    auto* text = rt->gameObject()->AddComponent<UI::Text>();
    text->fontSize = fontSize;
    text->alignment = UI::TextAnchor::MiddleCenter;
    text->color = color;
    text->wrap = true;
    return text;
}

UI::Text* KeyLabel(GameObject* parent, std::string_view key, Vector2 position, Vector2 size,
                   float fontSize, Color color) {
    UI::Text* text = Label(parent, std::string(key), position, size, fontSize, color);
    // The text itself is not set here; the localization component gets the key, which also serves
    // as the object's name.
    text->gameObject()->AddComponent<Localization::UILocalization>()->_key = std::string(key);
    return text;
}

UI::Button* Button(GameObject* parent, const std::string& name, std::string_view key,
                   Vector2 position, Vector2 size, Color color, const std::string& caption) {
    UI::RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, position, size);
    // The face is white and the button's state colours carry the colour, so a button that
    // cannot be pressed reads as greyed out.
    rt->gameObject()->AddComponent<UI::Image>()->color = Color::White();
    auto* button = rt->gameObject()->AddComponent<UI::Button>();
    button->colors.normal = color;
    // Highlighting brightens by 12% and stops at 1. For kPink, red 0.95 would become 1.064 and is
    // cut to 1, while green goes from 0.50 to 0.56.
    button->colors.highlighted =
        Color(std::min(1.0f, color.r * 1.12f), std::min(1.0f, color.g * 1.12f),
              std::min(1.0f, color.b * 1.12f), color.a);
    button->colors.pressed = Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a);
    button->colors.disabled = Color(0.55f, 0.55f, 0.6f, 0.55f);
    // The caption's size follows the button's height: 60 units high gives a font size of 27.
    UI::Text* text =
        key.empty()
            ? Label(rt->gameObject(), "Caption", {0, 0}, size, size.y * 0.45f, Color::White())
            : KeyLabel(rt->gameObject(), key, {0, 0}, size, size.y * 0.45f, Color::White());
    // Label turns wrapping on; a button caption has to stay on one line.
    text->wrap = false;
    // The caption is used only without a key; when both are given, the key wins.
    if (key.empty())
        text->SetText(caption);
    return button;
}

}  // namespace Content::Levels::Ui
