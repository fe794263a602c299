#pragma once
// The free prize panel: a gift on a clock face that fills as the hour passes, the time left,
// the claim button, and the window that shows what was won. Built under a canvas (shown).
namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Quorvale::Menu::FreePrize {
class FreePrizeManager;
}

namespace Content {

struct FreePrizePanel {
    Engine::GameObject* panel = nullptr;
    Engine::UI::Image* clock = nullptr;
    Engine::UI::Image* gift = nullptr;
    Engine::UI::Text* timeLeft = nullptr;
    Engine::UI::Button* claim = nullptr;
    Engine::UI::Button* close = nullptr;  // closes the whole panel
    Engine::GameObject* prizeWindow = nullptr;
    Engine::UI::Text* prize = nullptr;
    Engine::UI::Button* prizeOk = nullptr;
    Quorvale::Menu::FreePrize::FreePrizeManager* manager = nullptr;
};

FreePrizePanel AddFreePrize(Engine::Transform* canvas);

}  // namespace Content
