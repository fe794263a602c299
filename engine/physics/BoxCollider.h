/*
 * A box collider that adds only a size to the centre and registration it inherits, and supplies
 * shape, volume and triangles for a given scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// An oriented box of `size` (local units) around `center`.
class BoxCollider final : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    void ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                        std::vector<int>& indices) const override;
    const char* KindName() const override { return "BoxCollider"; }

private:
    // Full edge lengths before scaling, so the default has half extents of 0.5.
    Vector3 size_{1, 1, 1};
};

}  // namespace Engine
