#pragma once
// Starting a catalogue level straight from the command line (--level N), and what such a
// run reports: the objective, its progress line, the outcome and the reward paid.
#include <string>

namespace Content::Levels {

// Makes level `index` current (the data holder is created and the save loaded first) and
// gives the scene to load; false with a reason when there is no such level or scene.
bool PrepareLevel(int index, std::string& sceneName, std::string& error);
// Game seconds a headless run of the level may take: its countdown and a margin, or a fixed
// allowance for the levels without one.
float LevelRunSeconds(int index);
// "won", "lost" or "running" for the level run of the active scene.
std::string LevelOutcome();

}  // namespace Content::Levels
