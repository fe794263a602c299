#pragma once
// What the headless runner reports about the player's pig and the arena's dummies: the pig's
// position, facing (yaw in degrees), health, its track (pose every 0.25 s of game time) and
// the spans it spent off the ground ("airborne": from, to (null while still up), peak height
// above the take-off); each dummy's health, maximum and number of hits, by name.
#include <nlohmann/json.hpp>

namespace Content::Arena {

// Adds "pig" and "dummies" to out when the running scene has them; leaves out untouched
// otherwise.
void AddSummary(nlohmann::json& out);

}  // namespace Content::Arena
