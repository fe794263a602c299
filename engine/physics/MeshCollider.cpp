/*
 * Filters raw triangle lists into a compact shared mesh and wraps that mesh in a scaled Bullet
 * shape for each collider. Create drops bad triangles and unused corners; Shape builds the
 * bounding-volume tree on first use and returns the same one afterwards. A collider adds only its
 * scale on top, so many can share one tree. The Bullet shapes point into memory the TriangleMesh
 * owns, so the mesh has to outlive them.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace Engine {

std::shared_ptr<TriangleMesh> TriangleMesh::Create(std::vector<Vector3> vertices,
                                                   std::vector<int> indices,
                                                   const std::string& name) {
    int badIndex = 0, nonFinite = 0, degenerate = 0;
    const int n = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(indices.size());
    // Rounds down to whole triangles: 8 indices give 6, and the last two are left out and reported
    // below.
    const std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // This test must come before the lookups below, which index vertices unchecked.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++badIndex;
            continue;
        }
        const Vector3& pa = vertices[static_cast<std::size_t>(a)];
        const Vector3& pb = vertices[static_cast<std::size_t>(b)];
        const Vector3& pc = vertices[static_cast<std::size_t>(c)];
        if (!IsFinite(pa) || !IsFinite(pb) || !IsFinite(pc)) {
            ++nonFinite;
            continue;
        }
        // The cross product is twice the area in length, so this drops triangles whose doubled
        // area is at most 1e-6, including those that repeat a corner.
        if (SqrMagnitude(glm::cross(pb - pa, pc - pa)) <= 1e-12f) {
            ++degenerate;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    const int dropped = badIndex + nonFinite + degenerate;
    if (dropped > 0 || whole != indices.size())
        Log::Warning("Mesh '" + name + "': dropped " + std::to_string(dropped) + " of " +
                     std::to_string(whole / 3) + " triangles (" + std::to_string(badIndex) +
                     " with an index out of range, " + std::to_string(nonFinite) +
                     " with a non-finite corner, " + std::to_string(degenerate) + " without area)" +
                     (whole != indices.size() ? " and a trailing partial triangle" : ""));
    if (kept.empty()) {
        Log::Warning("Mesh '" + name + "' has no usable triangles; not used for collision");
        return nullptr;
    }
    // Only the corners the kept triangles use, so that bounds are not stretched by junk.
    std::vector<int> remap(vertices.size(), -1);
    // The constructor is private, so std::make_shared could not call it.
    auto mesh = std::shared_ptr<TriangleMesh>(new TriangleMesh());
    mesh->name_ = name;
    // Renumbers corners in order of first use, rewriting kept in place: {7, 2, 4, 4, 2, 9} becomes
    // {0, 1, 2, 2, 1, 3} with four vertices copied.
    for (int& i : kept) {
        int& m = remap[static_cast<std::size_t>(i)];
        if (m < 0) {
            m = static_cast<int>(mesh->vertices_.size());
            mesh->vertices_.push_back(vertices[static_cast<std::size_t>(i)]);
        }
        i = m;
    }
    mesh->indices_ = std::move(kept);
    return mesh;
}

// Defined here because the header only forward-declares the Bullet types. Members die in reverse
// order of declaration, so the shape goes before the array it reads, and the array before the
// packed floats.
TriangleMesh::~TriangleMesh() = default;

btBvhTriangleMeshShape* TriangleMesh::Shape() const {
    if (shape_)
        return shape_.get();
    packed_.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_)
        packed_.insert(packed_.end(), {v.x, v.y, v.z});
    // Bullet keeps these pointers instead of copying the data, so indices_ and packed_ must not
    // change or reallocate from here on.
    array_ = std::make_unique<btTriangleIndexVertexArray>(
        triangleCount(), const_cast<int*>(indices_.data()), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size()), packed_.data(), 3 * static_cast<int>(sizeof(float)));
    shape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true);
    shape_->setMargin(0.01f);
    return shape_.get();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    SetSharedMesh(TriangleMesh::Create(std::move(vertices), std::move(indices),
                                       gameObject() ? gameObject()->name() : "mesh"));
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    if (!mesh_) {
        Log::Warning(Describe() + " has no mesh; ignored");
        return nullptr;
    }
    if (!IsFinite(scale) || std::fabs(scale.x) <= 1e-6f || std::fabs(scale.y) <= 1e-6f ||
        std::fabs(scale.z) <= 1e-6f) {
        Log::Warning(Describe() + " has a zero or invalid scale; ignored");
        return nullptr;
    }
    builtMesh_ = mesh_;
    return std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->Shape(), ToBt(scale));
}

float MeshCollider::Volume(const Vector3&) const {
    return 0.0f;
}

// Reads the mesh of the last successful CreateShape, not mesh_, so a newly set mesh shows up only
// after a rebuild. Before the first one, nothing is appended.
void MeshCollider::ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                  std::vector<int>& indices) const {
    if (!builtMesh_)
        return;
    // The lists may already hold other geometry, so the new indices are offset by the vertex count
    // found on entry.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : builtMesh_->vertices())
        vertices.push_back(v * scale);
    // An odd number of negative axes mirrors the mesh and reverses its winding, which swapping two
    // corners restores: scale (-1, 1, 1) emits (0, 2, 1) for (0, 1, 2), while (-1, -1, 1) is a
    // mere rotation and keeps the order.
    const bool flip = scale.x * scale.y * scale.z < 0.0f;
    const auto& idx = builtMesh_->indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        indices.push_back(base + idx[i]);
        indices.push_back(base + idx[flip ? i + 2 : i + 1]);
        indices.push_back(base + idx[flip ? i + 1 : i + 2]);
    }
}

}  // namespace Engine
