#pragma once
// The hub of a level run: starts the run and turns everything that happens in the city into
// events (points, coins, named kills, wrecked cars, death, objective met, countdown expired).
#include <string>

#include "engine/core/Engine.h"

namespace Quorvale::Data::Levels {
class Level;
}
namespace Quorvale::Ad {
class AdBreakScreen;
}

namespace Quorvale::Game {

class GameMessage;
class HUDController;
class Character;
class PoliceController;
class ItemController;
class Tutorial;

class GameState : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<GameMessage> gameMessage;
    Engine::Ref<HUDController> hud;
    Engine::Ref<Character> player;
    Engine::Ref<PoliceController> police;
    Engine::Ref<Ad::AdBreakScreen> adBreak;
    Engine::Ref<ItemController> itemController;
    Engine::Ref<Tutorial> tutorial;

    // The hub of the running scene; set when created and never cleared.
    static GameState* instance() { return instance_.get(); }

    Engine::Event<> Win;
    Engine::Event<> Lose;
    Engine::Event<int> ScoresChanged;
    Engine::Event<int> LevelScoresChanged;
    Engine::Event<const std::string&> BotKill;
    Engine::Event<> CarDestroyed;
    Engine::Event<> CoinPicked;

    float scoresMultilplier = 1.0f;  // starting value from the scene
    bool levelWithTimer = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void AddScores(int scores);
    void GotCoin();
    void AddBotKilled(const std::string& killedBotName);
    void AddCarDestroyed();
    void CharDied();
    void LevelFinished();
    void StartTimer(float time, bool whenTimeIsUpWin);
    void TimeIsUp();
    void ActivePoliceStars(int stars);
    void ActivateJetpack();
    void ActivateBazooka();
    void AddHealth(float v);
    void StartTutorial();
    void ShowInterstitialMobileAd();

    int Scores() const { return scores; }
    void SetScores(int value);

    bool WhenTimeIsUpWin() const { return whenTimeIsUpWin; }

    // The first ending of this run: the end screens act on it alone, so a win after a loss
    // (or a loss after a win) changes nothing.
    enum class Outcome { None, Won, Lost };
    Outcome FirstOutcome() const { return firstOutcome; }
    Data::Levels::Level* CurrentLevel() const { return currentLevel; }

private:
    Engine::Routine EnableFlyAfterOneFrame();
    Engine::Routine EnableBazookaAfterOneFrame();

    void RaiseWin();
    void RaiseLose();

    bool whenTimeIsUpWin = false;
    Outcome firstOutcome = Outcome::None;
    Data::Levels::Level* currentLevel = nullptr;
    int scores = 0;
    static inline Engine::Ref<GameState> instance_;
};

}  // namespace Quorvale::Game
