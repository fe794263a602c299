#pragma once
// Builds a tiled Detour navigation mesh from a triangle soup with Recast. The result is plain
// data (one blob per tile) that the navigation world loads and the cache stores.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavMeshSettings.h"

namespace Engine {

struct NavMeshData {
    float origin[3] = {0, 0, 0};
    float tileWidth = 0, tileHeight = 0;
    int maxTiles = 0;
    int maxPolysPerTile = 0;
    // Detour tile blobs (header, vertices, polygons, detail mesh, bounding-volume tree).
    std::vector<std::vector<unsigned char>> tiles;

    bool empty() const { return tiles.empty(); }
    int polygonCount() const;
};

struct NavMeshBuildStats {
    int triangles = 0;
    int tilesX = 0, tilesZ = 0;
    int tilesWithPolygons = 0;
    int polygons = 0;
    double milliseconds = 0;
};

class NavMeshBuilder {
public:
    // Builds from `input` (bad triangles are dropped with a log line first). False with a
    // reason when the settings are unusable or the area is too large for one mesh; an input
    // with nothing walkable gives true and an empty mesh.
    static bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                      NavMeshData& out, std::string* error = nullptr,
                      NavMeshBuildStats* stats = nullptr);

    // Key of the cache entry: a hash of the (sanitized) geometry, the settings and the
    // format versions of this builder and of Detour.
    static std::uint64_t CacheKey(const NavMeshInput& sanitizedInput,
                                  const NavMeshBuildSettings& settings);

    // Settings out of range are clamped to the nearest usable value (logged); false if any
    // value is not a number.
    static bool CheckSettings(NavMeshBuildSettings& settings, std::string* error = nullptr);
};

}  // namespace Engine
