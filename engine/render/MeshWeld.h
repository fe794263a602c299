#pragma once
// What the GPU keeps of a mesh: its vertices without normals (flat shading derives them per
// pixel), identical ones welded into one so that faces of smooth parts share them and each
// is transformed once, and the index list that rebuilds the triangles.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace Engine::Render {

struct GpuVertex {
    Vector3 position;
    std::uint32_t color;
    Vector2 uv;
};
static_assert(sizeof(GpuVertex) == 24, "GpuVertex must be tightly packed");

struct WeldedMesh {
    std::vector<GpuVertex> vertices;
    // Set when the vertices fit 16-bit indices (the smaller buffer), else `indices32`.
    std::vector<std::uint16_t> indices16;
    std::vector<std::uint32_t> indices32;
    std::size_t IndexCount() const {
        return indices16.empty() ? indices32.size() : indices16.size();
    }
};

// Vertices are the same when their bits are (0.0 and -0.0 stay apart); the first of each
// keeps its place, in order of appearance.
WeldedMesh WeldVertices(const std::vector<Vertex>& vertices);

// The same for many meshes at once, spread over up to `threads` threads (the caller's among
// them): a district's first frame meets dozens of meshes new to the device. Results are in
// the order given; the vertex lists must not change until it returns.
std::vector<WeldedMesh> WeldAll(const std::vector<const std::vector<Vertex>*>& meshes,
                                unsigned threads);

}  // namespace Engine::Render
