#pragma once
// Triangle soup a navigation mesh is built from. Each triangle is either a surface agents
// may walk on (when not too steep) or an obstacle that only blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class NavArea : std::uint8_t { Obstacle = 0, Walkable = 1 };

// A solid prism: a convex footprint (x, z) from minY to maxY. Recast only sees surfaces, so
// without it the floor inside a closed box (a building, a wall) would count as walkable
// room under a roof; spans inside a solid are removed before the agent radius is applied.
// The solid's own top stays walkable when its triangles are walkable.
struct NavSolid {
    std::vector<Vector2> footprint;  // convex, either winding
    float minY = 0, maxY = 0;
};

struct NavMeshInput {
    std::vector<Vector3> vertices;
    std::vector<int> indices;    // three per triangle
    std::vector<NavArea> areas;  // one per triangle; empty means every triangle is walkable
    std::vector<NavSolid> solids;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Corner k (0-2) of triangle t; the indices must be valid (see SanitizeNavMeshInput).
    int CornerIndex(int t, int k) const {
        return indices[3 * static_cast<std::size_t>(t) + static_cast<std::size_t>(k)];
    }
    const Vector3& Corner(int t, int k) const {
        return vertices[static_cast<std::size_t>(CornerIndex(t, k))];
    }
    // The area of triangle t: walkable when `areas` does not reach it.
    NavArea AreaOf(int t) const {
        return static_cast<std::size_t>(t) < areas.size() ? areas[static_cast<std::size_t>(t)]
                                                          : NavArea::Walkable;
    }
    void Clear();
    // Appends a triangle list, transformed by `toWorld`; `area` applies to all of its triangles.
    void Append(const std::vector<Vector3>& verts, const std::vector<int>& tris, NavArea area,
                const Matrix4& toWorld = Matrix4(1.0f));
    // A box as 12 triangles plus its solid (the ground of a test, a building, a wall).
    void AddBox(const Vector3& center, const Vector3& size, NavArea area);
    void AddBox(const Matrix4& toWorld, const Vector3& size, NavArea area);
    // The solid spanned by the convex hull of `points` seen from above.
    void AddSolid(const std::vector<Vector3>& points);
    // A flat rectangle facing up at height y.
    void AddQuad(const Vector3& min, const Vector3& max, NavArea area);
};

// What SanitizeNavMeshInput removed.
struct NavMeshInputReport {
    int kept = 0;
    int nonFinite = 0;   // a corner with NaN or infinite coordinates
    int badIndex = 0;    // an index outside the vertex list
    int degenerate = 0;  // repeated corners or no area
    int solidsKept = 0;
    int solidsDropped = 0;  // non-finite or without footprint area
    int dropped() const { return nonFinite + badIndex + degenerate + solidsDropped; }
};

// Returns a copy without the triangles and solids that cannot be built; logs one line when
// any were dropped.
NavMeshInput SanitizeNavMeshInput(const NavMeshInput& in, NavMeshInputReport* report = nullptr);

}  // namespace Engine
