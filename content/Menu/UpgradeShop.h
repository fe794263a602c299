#pragma once
// The upgrade shop panel, for the menu and for a running level (where it pauses the game):
// a title, a rewarded-video button, the money, one row per upgrade (icon, name, description,
// level pips, price, buy) and a close button. Built hidden under a canvas; `openButton` (may
// be null) opens it.
namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Quorvale::Ad {
class RewardVideoButton;
}
namespace Quorvale::Game {
class GameTimeController;
}
namespace Quorvale::Menu::Upgrades {
class UpgradeController;
}

namespace Content {

inline constexpr const char* kUpgradeRowTemplate = "UpgradeRow";
inline constexpr const char* kUpgradePipTemplate = "UpgradePip";
inline constexpr const char* kUpgradeRewardButtonName = "UpgradeRewardButton";

struct UpgradeShop {
    Engine::GameObject* panel = nullptr;
    Engine::Transform* rows = nullptr;
    Engine::UI::Button* close = nullptr;
    Engine::UI::Text* money = nullptr;
    Quorvale::Ad::RewardVideoButton* reward = nullptr;
    Quorvale::Menu::Upgrades::UpgradeController* controller = nullptr;
};

// `pauseGame`: opening the panel stops the game time and closing it starts it again, through
// `clock` (a level's own time controller) or, when that is null, one of the panel's.
UpgradeShop AddUpgradeShop(Engine::Transform* canvas, Engine::UI::Button* openButton,
                           bool pauseGame, Quorvale::Game::GameTimeController* clock = nullptr);
// Registers the row and pip templates (done with the content).
void RegisterUpgradeShopTemplates();

}  // namespace Content
