#pragma once
// "street": a small block of the city for trying the population out: a two-lane ring road
// around a block of buildings, sidewalks on both sides, both traffic controllers, a boss on
// the outer sidewalk, the pig, a follow camera and the sound player.
#include <vector>

#include "engine/core/Math.h"

namespace Content::Population {

inline constexpr const char* kStreetScene = "street";
inline const Engine::Vector3 kStreetPigStart{0, 0.05f, 35};
// Facing along the sidewalk, the road on its left.
inline constexpr float kStreetPigYaw = 90;
inline const Engine::Vector3 kStreetBossAt{-34, 0, 6};
// Half sizes of the loops (square rings around the origin).
inline constexpr float kInnerLane = 23, kOuterLane = 29, kInnerWalk = 17, kOuterWalk = 35;
inline constexpr float kStreetGroundHalf = 90;

// The street's buildings: footprint centre on the ground and size.
struct StreetBuilding {
    Engine::Vector3 center, size;
};
std::vector<StreetBuilding> StreetBuildings();

}  // namespace Content::Population
