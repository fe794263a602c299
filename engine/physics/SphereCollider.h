#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A sphere of `radius` around `center`; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    void ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                        std::vector<int>& indices) const override;
    const char* KindName() const override { return "SphereCollider"; }

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
