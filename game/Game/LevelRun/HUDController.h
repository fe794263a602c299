#pragma once
// The in-game HUD: the player's money, the health bar, the objective's progress line and,
// in timed levels, the countdown. The health bar reports the player's death to the hub, and
// the countdown reports the end of the level time.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI
namespace Quorvale::Data {
class MoneyData;
}
namespace Quorvale::Data::Levels {
class Level;
}

namespace Quorvale::Game {

class CharacterStats;
class GameState;

class HUDController : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UI::Text> levelStateText;
    Engine::Ref<Engine::UI::Text> levelTimerText;  // its object is hidden until a countdown
    Engine::Ref<Engine::UI::Text> coinsText;
    Engine::Ref<Engine::UI::Image> healthImage;
    Engine::Ref<CharacterStats> player;
    // The current level, taken on the first frame (null when the catalogue has none).
    Data::Levels::Level* level = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ChangeCoinsText();
    void ChangeHealthBar();
    void ChangeLevelTextState();
    void ChangeLevelTextState(const std::string& nameKilledBot);
    void Instance_LevelScoresChanged(int obj);

    void StartTimer(float time);
    // Shows the remaining time once per second of game time and reports TimeIsUp to the hub
    // when it reaches zero.
    virtual Engine::Routine CountDown(float time);

private:
    Engine::Routine RefreshOnNextFrame();
    void SubscribeHub();
    void UnsubscribeHub();

    std::weak_ptr<Data::MoneyData> money_;
    Engine::Ref<CharacterStats> subscribedPlayer_;
    Engine::Ref<GameState> hub_;
    bool warnedNoLevel_ = false;
    bool warnedNoMaxHealth_ = false;
};

}  // namespace Quorvale::Game
