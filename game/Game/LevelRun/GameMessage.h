#pragma once
// The level message box: shows localized lines one after the other with game time stopped;
// the presenter figure stands beside it and the player keeps animating in real time.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Engine {
class Animator;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Quorvale::Game {

class GameTimeController;

class GameMessage : public Engine::Component {
public:
    // Raised when a message has been closed.
    Engine::Event<> MessageShown;

    // Designer-set.
    Engine::Ref<Engine::GameObject> messageObject;
    Engine::Ref<Engine::UI::Text> messageText;
    Engine::Ref<Engine::UI::Text> shortDescriptionText;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> closeButton2;
    Engine::Ref<GameTimeController> timeController;  // not used
    Engine::Ref<Engine::GameObject> infoChar;
    Engine::Ref<Engine::Animator> playerAnimator;

    // One message with its localized short line; the close buttons close it.
    void ShowWithPause(const std::string& v, const std::string& shortDescripton);
    // description[startWithIndex], each press of a close button showing the next key and the
    // press on the last one closing the box. An index outside the list shows nothing.
    virtual void ShowSequenceWithPause(const std::vector<std::string>& description,
                                       const std::string& shortDescription, int startWithIndex);
    void CloseButtonLogic();

    // The box is up (for the bot and the screens that must not open over it).
    bool IsShowing() const;

private:
    Engine::Routine Closing();
    void Present();
    void SetCloseAction(std::function<void()> action);
};

}  // namespace Quorvale::Game
