#pragma once
// Turns a district's data into a scene: the ground, streets with lane marks and crossings,
// blocks with their buildings, parks, plazas or yards, the water edge, landmarks, props,
// the lane and sidewalk loops of path points, start points, the navigation mesh and the
// wiring of a playable scene. Every district file below City/districts/ becomes a scene of
// its name, so a new district is only data.
#include <string>
#include <vector>

#include "content/City/DistrictData.h"
#include "engine/core/Engine.h"

namespace Content::City {

struct DistrictBuildReport {
    int buildings = 0;
    int landmarks = 0;
    int props = 0;
    int laneLoops = 0, lanePoints = 0;
    int sidewalkLoops = 0, sidewalkPoints = 0;
    int startPoints = 0;
    int pickupSpots = 0;
    int skipped = 0;            // data entries that could not be placed (each logged)
    Engine::Vector4 ground{0};  // the ground collider's extent: min x, min z, max x, max z
};

struct DistrictBuildOptions {
    bool withPlayer = true;  // the pig, camera, controls and level run
    // Below the content root; the navigation world uses it when the cache has no entry.
    bool useShippedNavMesh = true;
};

DistrictBuildReport BuildDistrict(Engine::Scene& scene, const DistrictData& d,
                                  const DistrictBuildOptions& options = {});

// Where a district's baked navigation mesh ships, relative to the content root.
std::string ShippedNavMeshFile(const std::string& district);

// Names of the spawner groups that hold the path points (other systems find them by these).
inline constexpr const char* kLaneGroupPrefix = "Lanes_";
inline constexpr const char* kSidewalkGroupPrefix = "Sidewalks_";
inline constexpr const char* kStartPointPrefix = "StartPoint_";

// The report of the last district built (the runner's summary and the tools read it).
const DistrictBuildReport& LastDistrictReport();
const std::string& LastDistrictName();

}  // namespace Content::City
