/*
 * Reduces a capsule's radius, whole height and axis to a world radius and a cylinder length, then
 * makes the Bullet shape, the volume and the triangles from that pair. Radius and height are
 * stored as given and judged in CreateShape. The axis is checked on entry instead, because it
 * indexes the scale vector.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/ShapeTriangles.h"

namespace Engine {

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning(Describe() + ": direction " + std::to_string(axis) +
                     " is not 0, 1 or 2; kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Dimensions(const Vector3& scale, float& radius, float& cylinder) const {
    const Vector3 s = glm::abs(scale);
    // With direction 1 and scale (2, 3, 1), along is 3 and across is max(1, 2) = 2; radius 0.5 and
    // height 2 then give a world radius of 1 and a cylinder of 6 - 2 = 4.
    const float along = s[direction_];
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    radius = std::fabs(radius_) * across;
    cylinder = std::max(0.0f, std::fabs(height_) * along - 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    float r = 0, cyl = 0;
    Dimensions(scale, r, cyl);
    // The raw fields are tested too, because Dimensions hides some bad input: fabs drops a
    // negative radius, and std::max(0.0f, NaN) returns 0 for a NaN height.
    if (!std::isfinite(r) || !std::isfinite(cyl) || r <= 1e-6f || radius_ < 0.0f ||
        !std::isfinite(height_)) {
        Log::Warning(Describe() + " has a zero or invalid radius " + std::to_string(radius_) +
                     " or height " + std::to_string(height_) + "; ignored");
        return nullptr;
    }
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cyl);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cyl);
        default:
            return std::make_unique<btCapsuleShape>(r, cyl);
    }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r = 0, cyl = 0;
    Dimensions(scale, r, cyl);
    // The two caps together make one full sphere.
    return Mathf::PI * r * r * cyl + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void CapsuleCollider::ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                     std::vector<int>& indices) const {
    float r = 0, cyl = 0;
    Dimensions(scale, r, cyl);
    ShapeMesh::Capsule(r, cyl, direction_, vertices, indices);
}

}  // namespace Engine
