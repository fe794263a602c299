#pragma once
// Settings of a navigation-mesh build: the agent the mesh is made for, the voxel size and
// the tiling. Every field takes part in the cache key.
#include <cstdint>

namespace Engine {

struct NavMeshBuildSettings {
    // Layers whose static colliders agents walk on; static colliders on the other layers of
    // obstacleLayerMask only block (they are carved out of the mesh).
    std::uint32_t walkableLayerMask = 0xFFFFFFFFu;
    std::uint32_t obstacleLayerMask = 0xFFFFFFFFu;

    float agentRadius = 0.5f;     // metres; walls are kept this far from the mesh edge
    float agentHeight = 2.0f;     // metres of clearance needed above the floor
    float agentMaxClimb = 0.4f;   // step height
    float agentMaxSlope = 45.0f;  // degrees

    float cellSize = 0.25f;   // horizontal voxel size
    float cellHeight = 0.2f;  // vertical voxel size
    int tileSize = 64;        // cells per tile side

    float regionMinSize = 8.0f;     // cells; smaller isolated islands are dropped
    float regionMergeSize = 20.0f;  // cells; smaller regions merge with neighbours
    float edgeMaxLength = 12.0f;    // metres
    float edgeMaxError = 1.3f;      // cells
    int vertsPerPoly = 6;
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;  // cells

    // Keep the built mesh in Paths::DataDir()/navcache and reuse it while the input is the same.
    bool useCache = true;
};

}  // namespace Engine
