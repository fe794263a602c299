#pragma once
// Building blocks of the shop screens: rectangles, panels, icons, texts, localized labels and
// buttons in the menu's colours, laid out in canvas units (1280x720 reference, origin top-left,
// positions relative to an anchor of the parent).
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Content::ShopUi {

inline const Engine::Color kInk{0.20f, 0.13f, 0.16f, 1};
inline const Engine::Color kPanel{0.97f, 0.93f, 0.86f, 1};
inline const Engine::Color kRow{1.0f, 0.98f, 0.94f, 1};
inline const Engine::Color kPink{0.95f, 0.50f, 0.70f, 1};
inline const Engine::Color kBlue{0.23f, 0.56f, 0.82f, 1};
inline const Engine::Color kGreen{0.30f, 0.68f, 0.35f, 1};
inline const Engine::Color kOrange{0.95f, 0.60f, 0.20f, 1};
inline const Engine::Color kCoin{1.0f, 0.82f, 0.12f, 1};
inline const Engine::Color kShade{0.05f, 0.07f, 0.12f, 0.6f};
inline const Engine::Color kMuted{0.55f, 0.50f, 0.50f, 1};

Engine::UI::RectTransform* Rect(const std::string& name, Engine::Transform* parent,
                                Engine::Vector2 anchor, Engine::Vector2 position,
                                Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f});
Engine::UI::Image* Panel(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                         Engine::Vector2 position, Engine::Vector2 size,
                         Engine::Color color = kPanel, Engine::UI::SpritePtr sprite = nullptr);
// An icon (white shape tinted with `color`); it does not catch pointers.
Engine::UI::Image* Icon(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                        Engine::Vector2 position, Engine::Vector2 size,
                        Engine::UI::SpritePtr sprite, Engine::Color color);
Engine::UI::Text* Text(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                       Engine::Vector2 position, Engine::Vector2 size, float fontSize,
                       Engine::Color color = kInk,
                       Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);
// A text that shows a key's text in the current language.
Engine::UI::Text* KeyText(const std::string& name, Engine::Transform* parent, std::string_view key,
                          Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size,
                          float fontSize, Engine::Color color = kInk,
                          Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);
// A coloured button with a localized caption (none when `key` is empty).
Engine::UI::Button* Button(const std::string& name, Engine::Transform* parent, std::string_view key,
                           Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size,
                           Engine::Color color, float fontSize = 28);
// A coin and an amount beside it; returns the amount's text.
Engine::UI::Text* Price(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                        Engine::Vector2 position, float fontSize);

}  // namespace Content::ShopUi
