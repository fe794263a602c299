#pragma once
// The settings panel: a title and three selectors (graphics quality, sound, language), each a
// text between a left and a right arrow. Built under a canvas (or any UI parent).

namespace Engine {
class GameObject;
class Scene;
class Transform;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Quorvale::Menu::Settings {
class GraphicSettingsController;
class SoundSettings;
}  // namespace Quorvale::Menu::Settings

namespace Content {

class LanguageSelector;

struct SettingsPanel {
    struct Row {
        Engine::UI::Text* label = nullptr;
        Engine::UI::Button* left = nullptr;
        Engine::UI::Button* right = nullptr;
        Engine::UI::Text* value = nullptr;
    };
    Engine::GameObject* root = nullptr;
    Engine::UI::Text* title = nullptr;
    Row quality, sound, language;
    Quorvale::Menu::Settings::GraphicSettingsController* graphics = nullptr;
    Quorvale::Menu::Settings::SoundSettings* soundSettings = nullptr;
    LanguageSelector* languageSelector = nullptr;
};

SettingsPanel BuildSettingsPanel(Engine::Transform* parent);

// Scene "settings": a camera, a canvas with the panel over a plain backdrop, and the
// localization service when none is running.
inline constexpr const char* kSettingsSceneName = "settings";
void BuildSettingsScene(Engine::Scene& scene);

}  // namespace Content
