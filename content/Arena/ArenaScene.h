#pragma once
// The arena: a walled yard with ramps, destructible boxes, a building wall, three target
// dummies and two pads that give the jetpack and the bazooka, for trying the pig out; a sun
// with shadows, a follow camera and the on-screen controls.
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
// Where the follow camera sits relative to the pig (turning with its heading).
inline const Engine::Vector3 kCameraOffset{0, 3.6f, -6.5f};

}  // namespace Content::Arena
