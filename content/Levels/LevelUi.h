#pragma once
// The building blocks of the menu and level screens: panels, localized labels and buttons
// in the game's colours, laid out in canvas units (1280x720 reference, origin top-left).
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Content::Levels::Ui {

inline const Engine::Color kInk{0.20f, 0.13f, 0.16f, 1};
inline const Engine::Color kPanel{0.97f, 0.93f, 0.86f, 0.97f};
inline const Engine::Color kPink{0.95f, 0.50f, 0.70f, 1};  // the pig's pink: the main action
inline const Engine::Color kBlue{0.23f, 0.56f, 0.82f, 1};
inline const Engine::Color kGreen{0.30f, 0.68f, 0.35f, 1};
inline const Engine::Color kOrange{0.95f, 0.60f, 0.20f, 1};
inline const Engine::Color kShade{0.05f, 0.07f, 0.12f, 0.6f};

// A canvas on its own object; higher sortOrder draws on top.
Engine::GameObject* Canvas(Engine::Scene& scene, const std::string& name, int sortOrder);
// A rectangle pinned at `anchor` of the parent.
Engine::UI::RectTransform* Rect(const std::string& name, Engine::GameObject* parent,
                                Engine::Vector2 anchor, Engine::Vector2 position,
                                Engine::Vector2 size);
// A rectangle over the whole parent with a colour.
Engine::GameObject* Cover(const std::string& name, Engine::GameObject* parent, Engine::Color color);
Engine::GameObject* Panel(const std::string& name, Engine::GameObject* parent,
                          Engine::Vector2 position, Engine::Vector2 size,
                          Engine::Color color = kPanel);
// A text of its own (numbers, progress lines).
Engine::UI::Text* Label(Engine::GameObject* parent, const std::string& name,
                        Engine::Vector2 position, Engine::Vector2 size, float fontSize,
                        Engine::Color color = kInk);
// A text that shows a key's text in the current language.
Engine::UI::Text* KeyLabel(Engine::GameObject* parent, std::string_view key,
                           Engine::Vector2 position, Engine::Vector2 size, float fontSize,
                           Engine::Color color = kInk);
// A coloured button with a localized caption (or a plain one when `key` is empty and
// `caption` is set).
Engine::UI::Button* Button(Engine::GameObject* parent, const std::string& name,
                           std::string_view key, Engine::Vector2 position, Engine::Vector2 size,
                           Engine::Color color, const std::string& caption = {});

}  // namespace Content::Levels::Ui
