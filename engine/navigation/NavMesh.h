#pragma once
// Queries on the navigation mesh of the active scene, for game code that has no world at
// hand. Each returns false (and leaves a cleared result) while the scene has no mesh.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

class NavMesh {
public:
    // Nearest point of the mesh within maxDistance of source.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
    // Walks the surface from source towards target; true when an edge stops it first (hit is
    // that point and the edge's normal), false when target is reached.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit);
    // Corner points of the shortest path; true for a complete or a partial path.
    static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);
};

}  // namespace Engine
