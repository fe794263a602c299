#pragma once
// Receiver of navigation debug geometry; a renderer or a test implements it. The navigation
// module itself draws nothing.
#include "engine/core/Math.h"

namespace Engine {

class INavMeshDebugDraw {
public:
    virtual ~INavMeshDebugDraw() = default;
    // A walkable surface triangle (from the detail mesh of one polygon).
    virtual void Triangle(const Vector3& /*a*/, const Vector3& /*b*/, const Vector3& /*c*/,
                          const Color& /*color*/) {}
    // A polygon edge: outer edges (walls, drops) and edges between polygons.
    virtual void Line(const Vector3& /*a*/, const Vector3& /*b*/, const Color& /*color*/) {}
};

struct NavDebugColors {
    Color surface{0.0f, 0.75f, 1.0f, 0.25f};
    Color outerEdge{0.0f, 0.2f, 0.25f, 1.0f};
    Color innerEdge{0.0f, 0.5f, 0.6f, 0.5f};
    Color agentPath{1.0f, 0.8f, 0.0f, 1.0f};
};

}  // namespace Engine
