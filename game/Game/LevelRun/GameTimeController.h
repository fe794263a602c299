#pragma once
// The single pause switch of the game: time scale 0 or 1.
#include "engine/core/Engine.h"
#include "game/Game/LevelRun/GameTime.h"

namespace Quorvale::Game {

class GameTimeController : public Engine::Component {
public:
    void Pause() { Engine::Time::SetTimeScale(0); }
    void Resume() { Engine::Time::SetTimeScale(1); }
    GameTime GetLevelTime() const { return GameTime(Engine::Time::timeSinceLevelLoad()); }
};

}  // namespace Quorvale::Game
