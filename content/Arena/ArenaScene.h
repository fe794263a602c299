#pragma once
// The arena: a walled yard with ramps, a building wall, three target dummies, breakable
// crates, barrels and cones, coins and health packs that come and go around the pig, and two
// pads where a jetpack and a bazooka wait, for trying the pig out; a sun with shadows, a
// follow camera, the on-screen controls and the level-run HUD.
#include "engine/core/Math.h"

namespace Engine {
class Scene;
}

namespace Content::Arena {

// Builds the arena into a scene (other showcase scenes start from it).
void BuildArena(Engine::Scene& scene);

inline constexpr const char* kSceneName = "arena";
inline const Engine::Vector3 kPigStart{0, 0.05f, 0};
// Dummy positions: the first stands right in front of the pig's start.
inline const Engine::Vector3 kDummies[] = {{0, 0.6f, 1.6f}, {-7, 0.6f, 6}, {7, 0.6f, 9}};
// The jetpack and bazooka pads, where those pickups wait.
inline const Engine::Vector3 kJetpackPad{-6, 0.1f, -6};
inline const Engine::Vector3 kBazookaPad{6, 0.1f, -6};
// The ground's layer: the only one pickups are placed on.
inline constexpr int kGroundLayer = 10;
// Where the follow camera sits relative to the pig (turning with its heading).
inline const Engine::Vector3 kCameraOffset{0, 3.6f, -6.5f};

}  // namespace Content::Arena
