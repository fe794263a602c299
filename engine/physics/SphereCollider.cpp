/*
 * Turns a radius and a scale into a Bullet sphere, a volume and a hull, each through the same
 * world radius so that they agree in size.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/ShapeTriangles.h"

namespace Engine {
namespace {
// Takes the largest axis by magnitude, so mirrored scales work: radius 0.5 with scale (1, -3, 2)
// gives 1.5.
float WorldRadius(float r, const Vector3& s) {
    return std::fabs(r) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    const float r = WorldRadius(radius_, scale);
    // radius_ is tested separately because WorldRadius drops its sign.
    if (!std::isfinite(r) || r <= 1e-6f || radius_ < 0.0f) {
        Log::Warning(Describe() + " has a zero or invalid radius " + std::to_string(radius_) +
                     "; ignored");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

float SphereCollider::Volume(const Vector3& scale) const {
    const float r = WorldRadius(radius_, scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void SphereCollider::ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                    std::vector<int>& indices) const {
    // A capsule with no cylinder part is a sphere.
    ShapeMesh::Capsule(WorldRadius(radius_, scale), 0.0f, 1, vertices, indices);
}

}  // namespace Engine
