#pragma once
// The upgrade shop panel, for the menu and for a running level (where it pauses the game):
// a title, the money, one row per upgrade (icon, name, description, level pips, price, buy)
// and a close button. Built hidden under a canvas; `openButton` (may be null) opens it.
namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Quorvale::Menu::Upgrades {
class UpgradeController;
}

namespace Content {

inline constexpr const char* kUpgradeRowTemplate = "UpgradeRow";
inline constexpr const char* kUpgradePipTemplate = "UpgradePip";

struct UpgradeShop {
    Engine::GameObject* panel = nullptr;
    Engine::Transform* rows = nullptr;
    Engine::UI::Button* close = nullptr;
    Engine::UI::Text* money = nullptr;
    Quorvale::Menu::Upgrades::UpgradeController* controller = nullptr;
};

// `pauseGame`: opening the panel stops the game time and closing it starts it again.
UpgradeShop AddUpgradeShop(Engine::Transform* canvas, Engine::UI::Button* openButton,
                           bool pauseGame);
// Registers the row and pip templates (done with the content).
void RegisterUpgradeShopTemplates();

}  // namespace Content
