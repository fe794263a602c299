#pragma once
// The on-screen countdowns of the jetpack and the bazooka: whole seconds of game time, the
// remaining time shown as GameTime text each second. Seconds are counted from the start, so
// frame lateness does not add up over a long count.
#include "engine/core/Engine.h"

namespace Engine::UI {
class Text;
}

namespace Quorvale::Game {

// Ends once `seconds` have passed. `seconds` is read at every step (a duration changed while
// counting takes effect), so it must outlive the routine: pass a field of the owning component.
Engine::Routine SecondsCountdown(const float& seconds, Engine::Ref<Engine::UI::Text> text);

}  // namespace Quorvale::Game
