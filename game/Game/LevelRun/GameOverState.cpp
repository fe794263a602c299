/*
 * Stops the game and shows the lose screen when the hub raises Lose. Awake hides the screen and
 * wires the buttons and the event, Game_Lose decides whether the loss counts, and OnDisable drops
 * the subscription. The check works because GameState records its first outcome before it raises
 * the event.
 */
#include "game/Game/LevelRun/GameOverState.h"

#include "engine/ui/Button.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Game {

void GameOverState::Awake() {
    Data::GameData* data = Data::GameData::Instance();
    levelData = data ? data->levelData.get() : nullptr;
    active = false;
    if (gameOverScreen)
        gameOverScreen->SetActive(false);
    if (menuButton)
        menuButton->onClick.AddListenerWhileAlive(this, [](GameOverState& s) { s.OnMenu(); });
    if (restartButton)
        restartButton->onClick.AddListenerWhileAlive(this, [](GameOverState& s) { s.OnRestart(); });
    if (game) {
        game->Lose.Subscribe(this, &GameOverState::Game_Lose);
        subscribed = true;
    }
}

void GameOverState::OnDisable() {
    // The flag limits this to a subscription that Awake really made.
    if (subscribed && game)
        game->Lose.Unsubscribe(this, &GameOverState::Game_Lose);
    subscribed = false;
}

void GameOverState::Game_Lose() {
    // A loss after the run was won changes nothing: the win screen stays.
    if (game && game->FirstOutcome() == GameState::Outcome::Won)
        return;
    Engine::Time::SetTimeScale(0);
    Activate();
}

void GameOverState::Activate() {
    // Later losses reach this point too, but the screen is switched on once.
    if (active)
        return;
    if (gameOverScreen)
        gameOverScreen->SetActive(true);
    active = true;
}

// The clock stays stopped until the next scene is active (the loader restarts it).
void GameOverState::OnMenu() {
    if (sceneLoader)
        sceneLoader->Load("menu");
}

void GameOverState::OnRestart() {
    // Replay loads the scene of whichever level is current at the press; without one, nothing
    // happens.
    Data::Levels::Level* level = levelData ? levelData->CurrentLevel() : nullptr;
    if (sceneLoader && level)
        sceneLoader->Load(level->sceneName);
}

}  // namespace Quorvale::Game
