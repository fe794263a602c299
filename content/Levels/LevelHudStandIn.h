#pragma once
// A plain level HUD that stands in until the game's own HUD and combo counter are in the
// scenes: the objective's progress line, the score, the countdown (which reports TimeIsUp),
// the player's death (CharDied), and every earned amount added to the run's score at a combo
// of one. Remove it from the level kit when the HUD lands.
#include "engine/core/Engine.h"
#include "game/Game/LevelRun/HUDController.h"

namespace Engine::UI {
class Text;
}
namespace Quorvale::Game {
class Character;
class GameState;
}  // namespace Quorvale::Game

namespace Content::Levels {

class LevelHudStandIn : public Quorvale::Game::HUDController {
public:
    Engine::Ref<Quorvale::Game::GameState> hub;
    Engine::Ref<Quorvale::Game::Character> pig;
    Engine::Ref<Engine::UI::Text> objectiveText, scoreText, timerText;

    void Start() override;
    void OnDisable() override;
    void Update() override;
    Engine::Routine CountDown(float time) override;

private:
    void OnScoresChanged(int amount);
    bool subscribed = false;
    bool deathReported = false;
};

}  // namespace Content::Levels
