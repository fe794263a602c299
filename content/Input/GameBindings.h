#pragma once
// The game's controls. The defaults are data in the content folder (Input/bindings.json);
// a player may rebind actions in <config>/bindings.json, read at start (same format, only
// the actions and lists to change; see README). Problems are logged, never fatal: a bad
// entry leaves its action on the defaults.
#include <string>

#include "engine/input/InputMap.h"

namespace Content::Input {

inline constexpr const char* kDefaultsFile = "Input/bindings.json";  // under the content root
inline constexpr const char* kPlayerFileName = "bindings.json";      // in the config folder

// The defaults, with every player action present: one the file lacks is logged and has no
// device controls (the on-screen controls still drive it).
Engine::InputMap DefaultBindings();
// The defaults with the player's file at `playerFile` laid over them, when it exists.
Engine::InputMap Bindings(const std::string& playerFile);
// <config>/bindings.json
std::string PlayerBindingsPath();

}  // namespace Content::Input
