#pragma once
// The player's robot pig as a template: body, stats, animation, jetpack, bazooka, ground
// probes and one melee damage zone per weapon. Every designer value of the pig lives here.
#include <string>

#include "engine/core/Engine.h"

namespace Content::Pig {

inline constexpr const char* kTemplate = "Pig";
inline constexpr int kPlayerLayer = 8;
inline constexpr int kRocketLayer = 9;

// Stats.
inline constexpr float kHealth = 100;
inline constexpr float kSpeed = 5;
inline constexpr float kRotationSpeed = 90;
inline constexpr float kDamage = 10;
inline constexpr float kJumpForce = 12;
// Body.
inline constexpr float kMass = 2;
inline constexpr float kDrag = 0.1f;
// Jetpack.
inline constexpr float kJetpackForce = 12.5f;  // m/s² upwards: a slow climb against gravity
// Melee zones: name below the head, damage multiplier, active by default.
struct WeaponZone {
    const char* name;
    float multiplier;
    bool active;
};
inline constexpr WeaponZone kWeapons[] = {
    {"Zone_Snout", 1.0f, true}, {"Zone_Hammer", 1.5f, false}, {"Zone_Saw", 2.0f, false}};

// Names the layers the pig uses and keeps its rockets off its own body.
void RegisterLayers();
// Builds the pig below root (called inside a build scope, as templates are).
void Build(Engine::GameObject& root);
// Registers the template "Pig" (once; later calls do nothing).
void RegisterTemplate();

}  // namespace Content::Pig
