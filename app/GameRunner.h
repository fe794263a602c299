#pragma once
#include "app/RunOptions.h"

namespace App {

// Runs the game on options.scene: a window with a real clock, or (--headless) without window,
// GL or audio at a fixed 60 Hz clock. Stops when the window closes or after --frames /
// --seconds, saves --screenshot, and prints one JSON summary line. Returns the exit code.
int RunGame(const RunOptions& options);

}  // namespace App
