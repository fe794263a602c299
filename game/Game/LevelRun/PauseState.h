#pragma once
// The pause screen: opened by its button, by Escape or the gamepad's back button, and when
// the window loses focus or is minimised; it stops game time until continued.
#include "engine/core/Engine.h"
#include "game/Foundation/Utils/BackKeyPress.h"

namespace Engine::UI {
class Button;
}
namespace Quorvale::Data::Levels {
class LevelData;
class SceneLoader;
}  // namespace Quorvale::Data::Levels

namespace Quorvale::Game {

class GameState;
class GameMessage;
class GameTimeController;

class PauseState : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UI::Button> openPauseMenuButton, menuButton, restartButton, continueButton,
        continueButton2;
    Engine::Ref<Data::Levels::SceneLoader> sceneLoader;
    Engine::Ref<Engine::GameObject> gamePauseScreen;
    Engine::Ref<GameTimeController> timeController;  // not used
    // Screens the pause does not open over: the run's end and the message box.
    Engine::Ref<GameState> game;
    Engine::Ref<GameMessage> message;

    bool active = false;  // not used

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OpenPause();
    void ContinueGame();
    bool IsOpen() const;

private:
    void OnMenu();
    void OnRestart();
    void OnFocusChanged(bool focused);
    bool CanOpen() const;

    Data::Levels::LevelData* levelData = nullptr;
    Utils::BackKeyPress backKey;
};

}  // namespace Quorvale::Game
