/*
 * Turns a box's local size and the object's scale into one set of half extents, from which the
 * Bullet shape, the volume and the triangles are all derived so that they agree. SetSize stores
 * its value unchecked; CreateShape judges it later and returns null for a box that is too thin or
 * not finite.
 */
#include "engine/physics/BoxCollider.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/ShapeTriangles.h"

namespace Engine {
namespace {
// The absolute value lets mirrored scales through: size (2, 1, 1) at scale (-3, 1, 1) gives (3,
// 0.5, 0.5).
Vector3 HalfExtents(const Vector3& size, const Vector3& scale) {
    return glm::abs(size * scale) * 0.5f;
}
std::string Vec(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buf;
}
}  // namespace

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    const Vector3 h = HalfExtents(size_, scale);
    if (!IsFinite(h) || h.x <= 1e-6f || h.y <= 1e-6f || h.z <= 1e-6f) {
        Log::Warning(Describe() + " has a zero or invalid size " + Vec(size_ * scale) +
                     "; ignored");
        return nullptr;
    }
    return std::make_unique<btBoxShape>(ToBt(h));
}

float BoxCollider::Volume(const Vector3& scale) const {
    const Vector3 h = HalfExtents(size_, scale);
    // Each edge is twice its half extent, hence 2 * 2 * 2 = 8.
    return 8.0f * h.x * h.y * h.z;
}

void BoxCollider::ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                 std::vector<int>& indices) const {
    ShapeMesh::Box(HalfExtents(size_, scale), vertices, indices);
}

}  // namespace Engine
