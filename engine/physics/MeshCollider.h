#pragma once
// A static triangle mesh. Triangle data lives in a shared TriangleMesh so that many colliders
// (every copy of a building) use one bounding-volume tree. On an object with a rigid body the
// mesh follows the body as a moving surface; it never becomes part of a simulated shape.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace Engine {

class TriangleMesh {
public:
    // Checks the data: triangles with an index out of range, a non-finite corner or no area
    // are dropped (one log line says how many). Returns null, with a log line, when no
    // triangle is left.
    static std::shared_ptr<TriangleMesh> Create(std::vector<Vector3> vertices,
                                                std::vector<int> indices,
                                                const std::string& name = "mesh");
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const std::string& name() const { return name_; }
    // The unscaled Bullet shape, built on first use.
    btBvhTriangleMeshShape* Shape() const;

private:
    TriangleMesh() = default;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    std::string name_;
    mutable std::vector<float> packed_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> array_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);
    // Convenience: builds a TriangleMesh from the lists (checked as in TriangleMesh::Create).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    void ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                        std::vector<int>& indices) const override;
    const char* KindName() const override { return "MeshCollider"; }
    bool IsPrimitive() const override { return false; }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
    // The mesh the current shape was made from; kept alive while the shape may be in use.
    mutable std::shared_ptr<const TriangleMesh> builtMesh_;
};

}  // namespace Engine
