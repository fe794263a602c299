#pragma once
#include <string>

#include "app/RunOptions.h"

namespace App {

// Runs a scene without window, GL or audio at a fixed 60 Hz clock and prints one JSON line.
// Returns the process exit code.
int RunHeadless(const RunOptions& options);

}  // namespace App
