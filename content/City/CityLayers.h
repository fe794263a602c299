#pragma once
// Physics layers of the city scenes. The ground layer holds only the one continuous ground
// collider, so downward probes and the navigation build see the street surface and nothing
// that moves; cars, walkers, props and pickups each have a layer of their own.
#include <cstdint>

#include "content/Pig/PigTemplate.h"

namespace Content::City {

inline constexpr int kGroundLayer = 10;    // the district's ground collider
inline constexpr int kObstacleLayer = 11;  // buildings, quay walls, the district's edge
inline constexpr int kPropLayer = 12;      // lamps, benches, bins... (tagged "Destructible")
inline constexpr int kCarLayer = 13;       // traffic and police cars
inline constexpr int kWalkerLayer = 14;    // pedestrians, enemies, officers
inline constexpr int kPickupLayer = 15;    // coins, health, jetpacks, bazookas
inline constexpr int kWaterLayer = 16;     // the basin floor under the water (not walkable)
inline constexpr int kPlayerLayer = Pig::kPlayerLayer;
inline constexpr int kRocketLayer = Pig::kRocketLayer;

inline constexpr std::uint32_t Bit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}
// The navigation mesh is walked on the ground and carved by the static obstacles.
inline constexpr std::uint32_t kNavWalkableMask = Bit(kGroundLayer);
inline constexpr std::uint32_t kNavObstacleMask = Bit(kGroundLayer) | Bit(kObstacleLayer);

// Names the layers and sets which of them collide (pickups are triggers for the player
// only; nothing else bumps into them).
void RegisterCityLayers();

}  // namespace Content::City
