#pragma once
// The win screen: on the run's first win it pays the level's reward, marks the level
// completed, opens the next one and saves; its buttons go to the menu, replay the level or
// start the next one.
#include "engine/core/Engine.h"

namespace Engine {
class AudioSource;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Quorvale::Data {
class SaveData;
}
namespace Quorvale::Data::Levels {
class Level;
class LevelData;
class SceneLoader;
}  // namespace Quorvale::Data::Levels

namespace Quorvale::Game {

class GameState;
class GameTimeController;

class GameStateFinish : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<GameState> game;
    Engine::Ref<Engine::GameObject> winMenu;
    Engine::Ref<GameTimeController> time;
    Engine::Ref<Engine::UI::Text> moneyText;
    Engine::Ref<Engine::UI::Text> scoresText;
    Engine::Ref<Engine::UI::Text> xpText;  // optional
    Engine::Ref<Engine::AudioSource> winAudioSource;
    Engine::Ref<Engine::UI::Button> menuButton, restartButton, nextLevelButton;
    // The rewarded-video button that doubles the reward; its screen object stays hidden
    // until rewarded videos exist.
    Engine::Ref<Engine::GameObject> doubleRewardButton;
    Engine::Ref<Data::Levels::SceneLoader> sceneLoader;
    // The save component of the scene; when the scene has none, the one GameData keeps.
    Engine::Ref<Data::SaveData> saveData;

    int currentReward = 0;

    void Start() override;
    void OnDisable() override;

    void Game_Win();
    int GetScoresForLevel(Data::Levels::Level* currentLevel, GameTimeController* timeController);
    void LevelFinished(int reward, int scores, int xp);
    void Reward();
    bool Shown() const { return shown; }

private:
    void OnMenu();
    void OnRestart();
    void OnNextLevel();
    Data::SaveData* FindSaveData() const;

    Data::Levels::LevelData* levelData = nullptr;
    bool shown = false;
    bool subscribed = false;
};

}  // namespace Quorvale::Game
