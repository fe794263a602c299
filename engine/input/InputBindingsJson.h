#pragma once
// Input maps as JSON documents, so that a game keeps its default controls as data and a
// player can rebind them in a file of their own:
//
//   {"buttons": {"Fire": {"keys": ["J", "LeftControl"], "mouse": ["Left"], "pad": ["X"]}},
//    "axes": {"Steer": {"negative": ["Left", "A"], "positive": ["Right", "D"],
//                       "padNegative": ["DpadLeft"], "padPositive": ["DpadRight"],
//                       "stick": "LeftX", "invertStick": false, "deadZone": 0.19,
//                       "sensitivity": 3, "gravity": 3, "snap": true}}}
//
// Control names are those of KeyNames.h. Every field of an entry is optional. Each entry
// stands alone: one with a problem is logged as "<source>: <what>" and skipped, the rest
// is read.
#include <string_view>

#include "engine/input/InputMap.h"

namespace Engine::InputBindings {

// Adds the document's entries to `map` (an entry replaces the binding of the same name).
// Returns the number of problems; 0 means the document was read in full.
int Read(std::string_view text, std::string_view source, InputMap& map);

// Lays a player's document over `map`: each list an entry gives replaces that list of the
// action, the others stay. An entry is refused, and the action keeps its bindings, when it
// names an action the map does not have, an unknown control or field, repeats an action, or
// takes a control another action keeps. Returns the number of problems.
int Override(std::string_view text, std::string_view source, InputMap& map);

}  // namespace Engine::InputBindings
