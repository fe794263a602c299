/*
 * Pauses and continues the run by switching the pause screen and the time scale together. The
 * pause button, the back key and a lost window focus all ask CanOpen before they call OpenPause,
 * which does no check itself. Whether the pause is on is read from the screen's own active flag
 * through IsOpen. The menu and restart buttons leave the run through the scene loader.
 */
#include "game/Game/LevelRun/PauseState.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Foundation/Utils/BackKeyPress.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Game {

void PauseState::Awake() {
    Data::GameData* data = Data::GameData::Instance();
    levelData = data ? data->levelData.get() : nullptr;
    active = false;
    // A scene saved with the screen visible would otherwise begin with IsOpen true while the clock
    // runs.
    if (gamePauseScreen)
        gamePauseScreen->SetActive(false);
    if (openPauseMenuButton)
        openPauseMenuButton->onClick.AddListenerWhileAlive(this, [](PauseState& p) {
            if (p.CanOpen())
                p.OpenPause();
        });
    for (Engine::UI::Button* b : {continueButton.get(), continueButton2.get()}) {
        if (b)
            b->onClick.AddListenerWhileAlive(this, [](PauseState& p) { p.ContinueGame(); });
    }
    if (menuButton)
        menuButton->onClick.AddListenerWhileAlive(this, [](PauseState& p) { p.OnMenu(); });
    if (restartButton)
        restartButton->onClick.AddListenerWhileAlive(this, [](PauseState& p) { p.OnRestart(); });
}

void PauseState::OnEnable() {
    Engine::Application::focusChanged().Subscribe(this, &PauseState::OnFocusChanged);
    Engine::Application::ClaimBackKey(this);
}

void PauseState::OnDisable() {
    Engine::Application::focusChanged().Unsubscribe(this, &PauseState::OnFocusChanged);
    Engine::Application::ReleaseBackKey(this);
}

void PauseState::Update() {
    if (!backKey.Pressed())
        return;
    // An open screen is tested first, so the key that opened it also closes it, whatever CanOpen
    // says.
    if (IsOpen())
        ContinueGame();
    else if (CanOpen())
        OpenPause();
}

bool PauseState::IsOpen() const {
    return gamePauseScreen && gamePauseScreen->activeSelf();
}

// Not over the end of the run, nor over the message box, which holds the time itself.
bool PauseState::CanOpen() const {
    // A reference that is not set blocks nothing: its test is simply passed over.
    if (game && game->FirstOutcome() != GameState::Outcome::None)
        return false;
    if (message && message->IsShowing())
        return false;
    return !(sceneLoader && sceneLoader->IsLoading());
}

void PauseState::OnFocusChanged(bool focused) {
    // Only the loss of focus acts. When the focus returns, the screen stays until the player
    // continues.
    if (!focused && !IsOpen() && CanOpen())
        OpenPause();
}

void PauseState::OpenPause() {
    if (gamePauseScreen)
        gamePauseScreen->SetActive(true);
    Engine::Time::SetTimeScale(0);
}

void PauseState::ContinueGame() {
    if (gamePauseScreen)
        gamePauseScreen->SetActive(false);
    Engine::Time::SetTimeScale(1);
}

// The clock stays stopped until the next scene is active (the loader restarts it).
void PauseState::OnMenu() {
    if (sceneLoader)
        sceneLoader->Load("menu");
}

void PauseState::OnRestart() {
    // The level is looked up at the click; without a level or a loader the button does nothing.
    Data::Levels::Level* level = levelData ? levelData->CurrentLevel() : nullptr;
    if (sceneLoader && level)
        sceneLoader->Load(level->sceneName);
}

}  // namespace Quorvale::Game
