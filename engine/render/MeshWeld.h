#pragma once
// What the GPU keeps of a mesh: its vertices, identical ones welded into one so that faces of
// smooth parts share them and each is transformed once, and the index list that rebuilds the
// triangles. Shading is flat: each triangle's face normal rides on its last vertex (the one
// whose flat outputs the whole triangle takes), so the lighting that is the same all over a
// face is worked out once per vertex instead of once per pixel.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace Engine::Render {

struct GpuVertex {
    Vector3 position;
    std::uint32_t color;
    Vector2 uv;
    // The face normal of the triangles this vertex closes, as signed normalized 10-bit x, y,
    // z (GL_INT_2_10_10_10_REV); 0 where it closes none.
    std::uint32_t faceNormal;
};
static_assert(sizeof(GpuVertex) == 28, "GpuVertex must be tightly packed");

// A unit normal in the packed form above.
std::uint32_t PackNormal(const Vector3& n);
Vector3 UnpackNormal(std::uint32_t packed);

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
// keeps its place, in order of appearance. Triangles keep their corners' order; where a
// triangle's last corner already closes a face of another direction, that corner gets a
// copy of its own (a face normal from the corners' positions, whatever normals they carry).
WeldedMesh WeldVertices(const std::vector<Vertex>& vertices);

// The same for many meshes at once, spread over up to `threads` threads (the caller's among
// them): a district's first frame meets dozens of meshes new to the device. Results are in
// the order given; the vertex lists must not change until it returns.
std::vector<WeldedMesh> WeldAll(const std::vector<const std::vector<Vertex>*>& meshes,
                                unsigned threads);

}  // namespace Engine::Render
