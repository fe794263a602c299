#pragma once
// The lose screen: shown on the run's first loss, with buttons to the menu and to replay.
#include "engine/core/Engine.h"

namespace Engine::UI {
class Button;
}
namespace Quorvale::Data::Levels {
class LevelData;
class SceneLoader;
}  // namespace Quorvale::Data::Levels

namespace Quorvale::Game {

class GameState;
class GameTimeController;

class GameOverState : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<GameState> game;
    Engine::Ref<Engine::UI::Button> menuButton, restartButton;
    Engine::Ref<Data::Levels::SceneLoader> sceneLoader;
    Engine::Ref<Engine::GameObject> gameOverScreen;
    Engine::Ref<GameTimeController> gameTime;  // not used

    bool active = false;  // the lose screen has been shown

    void Awake() override;
    void OnDisable() override;

    void Game_Lose();
    void Activate();

private:
    void OnMenu();
    void OnRestart();

    Data::Levels::LevelData* levelData = nullptr;
    bool subscribed = false;
};

}  // namespace Quorvale::Game
