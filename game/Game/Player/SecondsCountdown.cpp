/*
 * Writes the time left, then sleeps until the next whole-second mark, as long as `seconds` is not
 * reached.
 */
#include "game/Game/Player/SecondsCountdown.h"

#include "engine/ui/Text.h"
#include "game/Game/LevelRun/GameTime.h"

namespace Quorvale::Game {

Engine::Routine SecondsCountdown(const float& seconds, Engine::Ref<Engine::UI::Text> text) {
    float elapsed = 0;
    const double start = Engine::Time::time();
    // A duration of 2.5 shows 2.5, 1.5 and 0.5 left and ends at the 3 s mark; zero or less ends at
    // once.
    while (elapsed < seconds) {
        if (Engine::UI::Text* t = text.get())
            t->SetText(GameTime(seconds - elapsed).ToString());
        elapsed += 1.0f;
        // After waking 0.02 s late, the next wait is 0.98 s.
        co_await Engine::WaitSeconds(static_cast<float>(start + elapsed - Engine::Time::time()));
    }
}

}  // namespace Quorvale::Game
