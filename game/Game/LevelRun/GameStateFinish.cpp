/*
 * Settles a won run: Game_Win accepts the first win, then LevelFinished shows the menu, stops the
 * clock, pays the reward, marks the levels and saves. The buttons leave through the scene loader.
 * Payment and progress go into the shared GameData and level objects, so they have to be changed
 * before Save is called.
 */
#include "game/Game/LevelRun/GameStateFinish.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Data/SaveData.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Game {

void GameStateFinish::Start() {
    Data::GameData* data = Data::GameData::Instance();
    levelData = data ? data->levelData.get() : nullptr;
    if (menuButton)
        menuButton->onClick.AddListenerWhileAlive(this, [](GameStateFinish& s) { s.OnMenu(); });
    if (restartButton)
        restartButton->onClick.AddListenerWhileAlive(this,
                                                     [](GameStateFinish& s) { s.OnRestart(); });
    if (nextLevelButton)
        nextLevelButton->onClick.AddListenerWhileAlive(this,
                                                       [](GameStateFinish& s) { s.OnNextLevel(); });
    if (game) {
        game->Win.Subscribe(this, &GameStateFinish::Game_Win);
        subscribed = true;
    }
    // Looked up once now, while the level loads: the first lookup of a kind walks the whole
    // scene, which the frame of the win should not pay for.
    FindSaveData();
}

void GameStateFinish::OnDisable() {
    if (subscribed && game)
        game->Win.Unsubscribe(this, &GameStateFinish::Game_Win);
    subscribed = false;
}

void GameStateFinish::Game_Win() {
    // Only the run's first ending counts: a second win, or a win after a loss, pays nothing.
    if (shown || !game || game->FirstOutcome() != GameState::Outcome::Won)
        return;
    Data::Levels::Level* level = levelData ? levelData->CurrentLevel() : nullptr;
    // Returns with `shown` still false, so a later Win event can still pay once a current level
    // exists.
    if (!level) {
        Engine::Log::Error("GameStateFinish: no current level; the win pays nothing");
        return;
    }
    LevelFinished(level->reward, GetScoresForLevel(level, time.get()), level->xpReward);
}

// Both arguments are ignored: the score is the hub's total at this moment, or 0 without a hub.
int GameStateFinish::GetScoresForLevel(Data::Levels::Level* /*currentLevel*/,
                                       GameTimeController* /*timeController*/) {
    return game ? game->Scores() : 0;
}

void GameStateFinish::LevelFinished(int reward, int scores, int xp) {
    // Set before the other steps, so a Win raised from within them is turned away by Game_Win.
    shown = true;
    if (winMenu)
        winMenu->SetActive(true);
    // Kept for Reward, which pays the same amount a second time.
    currentReward = reward;
    Engine::Time::SetTimeScale(0);
    if (moneyText)
        moneyText->SetText(std::to_string(reward));
    if (scoresText)
        scoresText->SetText(std::to_string(scores));
    if (xpText)
        xpText->SetText(std::to_string(xp));
    Data::GameData* data = Data::GameData::Instance();
    if (data && data->moneyData)
        data->moneyData->SetMoney(data->moneyData->Money() + currentReward);
    if (winAudioSource)
        winAudioSource->Play();
    // Null when no level follows; the next button is then hidden and there is nothing to open.
    Data::Levels::Level* next = levelData ? levelData->NextLevel() : nullptr;
    if (nextLevelButton)
        nextLevelButton->gameObject()->SetActive(next != nullptr);
    if (Data::Levels::Level* level = levelData ? levelData->CurrentLevel() : nullptr) {
        level->opened = true;
        level->completed = true;
    }
    if (next)
        next->opened = true;
    // Comes after the money and the level flags, because an earlier save would miss them.
    if (Data::SaveData* save = FindSaveData())
        save->Save();
    else
        Engine::Log::Error("GameStateFinish: no SaveData; the win is not written to the file");
}

void GameStateFinish::Reward() {
    Data::GameData* data = Data::GameData::Instance();
    // LevelFinished has already paid one share, so this adds just one more. For a reward of 50 the
    // money grows by 50 again and the text shows 100.
    if (data && data->moneyData)
        data->moneyData->SetMoney(data->moneyData->Money() + currentReward);
    if (moneyText)
        moneyText->SetText(std::to_string(currentReward * 2));
    if (doubleRewardButton)
        doubleRewardButton->SetActive(false);
}

Data::SaveData* GameStateFinish::FindSaveData() const {
    // An assigned reference wins, then one found in the scene, then GameData's. The result is not
    // stored, so without an assigned reference the search is repeated on the next call.
    if (saveData)
        return saveData.get();
    if (auto* inScene = Engine::FindObjectOfType<Data::SaveData>())
        return inScene;
    Data::GameData* data = Data::GameData::Instance();
    return data ? data->saveData.get() : nullptr;
}

// The clock stays stopped until the next scene is active (the loader restarts it).
void GameStateFinish::OnMenu() {
    if (sceneLoader)
        sceneLoader->Load("menu");
}

void GameStateFinish::OnRestart() {
    Data::Levels::Level* level = levelData ? levelData->CurrentLevel() : nullptr;
    if (sceneLoader && level)
        sceneLoader->Load(level->sceneName);
}

void GameStateFinish::OnNextLevel() {
    if (!levelData || !levelData->NextLevel())
        return;
    // Checked before the index moves. Otherwise a second press during loading would advance it
    // again, say from 3 to 4 and then to 5, while the scene of 4 is on its way.
    if (sceneLoader && sceneLoader->IsLoading())
        return;
    levelData->SetCurrentLevelIndex(levelData->CurrentLevelIndex() + 1);
    // OnRestart loads the current level's scene, which after the index change is the next level's.
    OnRestart();
}

}  // namespace Quorvale::Game
