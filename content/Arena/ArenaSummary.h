#pragma once
// What the headless runner reports about the player's pig and the arena's dummies: the pig's
// position, facing (yaw in degrees) and health, and each dummy's health in order.
#include <nlohmann/json.hpp>

namespace Content::Arena {

// Adds "pig" and "dummies" to out when the running scene has them; leaves out untouched
// otherwise.
void AddSummary(nlohmann::json& out);

}  // namespace Content::Arena
