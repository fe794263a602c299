#pragma once
// A district opens behind its level message, with the game paused until the player closes it;
// a frame measured before that times a frozen world. The benchmarks close it as a player would.
#include "content/Bot/UiClick.h"
#include "engine/core/Engine.h"
#include "game/Game/LevelRun/GameMessage.h"

namespace CityBench {

// Ticks until the level message has been shown and closed and the game runs (the message
// comes up within the first frames); false when the game stays paused.
template <class TickFn>
bool CloseLevelMessage(TickFn tick, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        tick();
        auto* message = Engine::FindObjectOfType<Quorvale::Game::GameMessage>();
        if (message && message->IsShowing()) {
            if (!Content::Bot::Click(message->closeButton.get()))
                Content::Bot::Click(message->closeButton2.get());
        } else if (i >= 30 && Engine::Time::timeScale() > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace CityBench
