/*
 * Creates the UI objects of the shop screens in layers: Rect makes and places an object, Panel and
 * Text add a graphic to it, and the other helpers build on those. Each returns the component a
 * caller is most likely to adjust, from which the object and its transform can be reached. Later
 * children are drawn over earlier ones, so the order of calls decides what lies on top.
 */
#include "content/Menu/ShopUi.h"

#include "content/Common/UiSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Localization/UILocalization.h"

namespace Content::ShopUi {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::Vector2;

UI::RectTransform* Rect(const std::string& name, Engine::Transform* parent, Vector2 anchor,
                        Vector2 position, Vector2 size, Vector2 pivot) {
    // A child is made in its parent's scene, which need not be the active one while a scene is
    // being built.
    auto* go = Engine::GameObject::Create(name, parent ? parent->gameObject()->scene() : nullptr);
    if (parent != nullptr) {
        go->transform()->SetParent(parent, false);
    }
    auto* rect = go->AddComponent<UI::RectTransform>();
    rect->SetAnchored(anchor, position, size, pivot);
    return rect;
}

UI::Image* Panel(const std::string& name, Engine::Transform* parent, Vector2 anchor,
                 Vector2 position, Vector2 size, Color color, UI::SpritePtr sprite) {
    auto* image =
        Rect(name, parent, anchor, position, size)->gameObject()->AddComponent<UI::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

UI::Image* Icon(const std::string& name, Engine::Transform* parent, Vector2 anchor,
                Vector2 position, Vector2 size, UI::SpritePtr sprite, Color color) {
    UI::Image* image = Panel(name, parent, anchor, position, size, color, std::move(sprite));
    // An icon often lies on top of a button; if it caught pointers, it would take the clicks meant
    // for the face below.
    image->raycastTarget = false;
    return image;
}

UI::Text* Text(const std::string& name, Engine::Transform* parent, Vector2 anchor, Vector2 position,
               Vector2 size, float fontSize, Color color, UI::TextAnchor alignment) {
    auto* text = Rect(name, parent, anchor, position, size)->gameObject()->AddComponent<UI::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = alignment;
    // Text stays on one line by default; a caller that wants several lines sets `wrap` on the
    // result.
    text->wrap = false;
    return text;
}

UI::Text* KeyText(const std::string& name, Engine::Transform* parent, std::string_view key,
                  Vector2 anchor, Vector2 position, Vector2 size, float fontSize, Color color,
                  UI::TextAnchor alignment) {
    UI::Text* text = Text(name, parent, anchor, position, size, fontSize, color, alignment);
    // The key is copied into a string because the view may point to text that does not outlive
    // this call.
    text->gameObject()->AddComponent<Localization::UILocalization>()->_key = std::string(key);
    return text;
}

UI::Button* Button(const std::string& name, Engine::Transform* parent, std::string_view key,
                   Vector2 anchor, Vector2 position, Vector2 size, Color color, float fontSize) {
    UI::Image* face = Panel(name, parent, anchor, position, size, color);
    // The button shares its object with the face image, so the whole coloured area takes the
    // pointer. The caption gets the same size and is centred on it.
    auto* button = face->gameObject()->AddComponent<UI::Button>();
    if (!key.empty()) {
        KeyText("Caption", face->transform(), key, {0.5f, 0.5f}, {0, 0}, size, fontSize,
                Color::White());
    }
    return button;
}

UI::Text* Price(const std::string& name, Engine::Transform* parent, Vector2 anchor,
                Vector2 position, float fontSize) {
    // All measures scale with the font size. At 34 the box is 156.4 by 44.2, and the coin is 34
    // wide with its centre 18.7 from the left edge.
    UI::RectTransform* box =
        Rect(name, parent, anchor, position, {fontSize * 4.6f, fontSize * 1.3f});
    Icon("Coin", box->transform(), {0, 0.5f}, {fontSize * 0.55f, 0}, {fontSize, fontSize},
         UiSprites::Disc(), kCoin);
    // The amount is 3.2 font sizes wide and placed by its centre, so half of that (1.6) is added
    // to put its left edge at 1.2 font sizes, just past the coin.
    return Text("Amount", box->transform(), {0, 0.5f}, {fontSize * 1.2f + fontSize * 1.6f, 0},
                {fontSize * 3.2f, fontSize * 1.3f}, fontSize, kInk, UI::TextAnchor::MiddleLeft);
}

}  // namespace Content::ShopUi
