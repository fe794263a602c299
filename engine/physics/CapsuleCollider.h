#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z); `height` is the whole length
// including both caps (a height below 2 * radius gives a sphere).
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    void ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                        std::vector<int>& indices) const override;
    const char* KindName() const override { return "CapsuleCollider"; }

private:
    // World radius and cylinder length (without caps) at a scale.
    void Dimensions(const Vector3& scale, float& radius, float& cylinder) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine
