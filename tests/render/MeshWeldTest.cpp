// Welding a mesh for the GPU: the index list rebuilds every original vertex, identical
// vertices are stored once, bitwise-different ones (including -0.0) stay apart, and meshes
// past 65535 distinct vertices switch to 32-bit indices.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/MeshWeld.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

Vertex V(float x, float y, float z, std::uint32_t color = 0xffffffffu, Vector2 uv = {0, 0}) {
    Vertex v;
    v.position = {x, y, z};
    v.color = color;
    v.uv = uv;
    return v;
}

std::uint32_t IndexAt(const WeldedMesh& w, std::size_t i) {
    return w.indices32.empty() ? w.indices16[i] : w.indices32[i];
}

// Every original vertex comes back through its index (normals are not kept).
void ExpectRebuilds(const std::vector<Vertex>& src, const WeldedMesh& w) {
    ASSERT_EQ(w.IndexCount(), src.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        const GpuVertex& g = w.vertices.at(IndexAt(w, i));
        EXPECT_EQ(std::memcmp(&g.position, &src[i].position, sizeof(Vector3)), 0) << i;
        EXPECT_EQ(g.color, src[i].color) << i;
        EXPECT_EQ(std::memcmp(&g.uv, &src[i].uv, sizeof(Vector2)), 0) << i;
    }
}

}  // namespace

TEST(RenderMeshWeld, SharedCornersAreStoredOnceAndRebuildTheTriangles) {
    // Two triangles of a quad sharing an edge, a third with another colour on one corner.
    Vertex normalUp = V(1, 0, 0);
    normalUp.normal = {0, 0, 1};  // normals differ but are not kept: still one vertex
    const std::vector<Vertex> src = {V(0, 0, 0),
                                     V(1, 0, 0),
                                     V(1, 1, 0),
                                     V(0, 0, 0),
                                     V(1, 1, 0),
                                     V(0, 1, 0),
                                     normalUp,
                                     V(1, 0, 0, 0xff0000ffu),
                                     V(1, 1, 0, 0xffffffffu, {0.5f, 0})};
    const WeldedMesh w = WeldVertices(src);
    ExpectRebuilds(src, w);
    EXPECT_EQ(w.vertices.size(), 6u);
    EXPECT_TRUE(w.indices32.empty());
    // First appearance keeps its place.
    EXPECT_EQ(IndexAt(w, 0), 0u);
    EXPECT_EQ(IndexAt(w, 1), 1u);
    EXPECT_EQ(IndexAt(w, 3), 0u);
    EXPECT_EQ(IndexAt(w, 6), 1u);
}

TEST(RenderMeshWeld, NegativeZeroStaysApartFromZero) {
    const std::vector<Vertex> src = {V(0.0f, 0, 0), V(-0.0f, 0, 0), V(0.0f, 0, 0)};
    const WeldedMesh w = WeldVertices(src);
    ExpectRebuilds(src, w);
    EXPECT_EQ(w.vertices.size(), 2u);
}

TEST(RenderMeshWeld, ManyDistinctVerticesUseWideIndicesAndRepeatsStillWeld) {
    std::vector<Vertex> src;
    constexpr int kDistinct = 70000;
    for (int i = 0; i < kDistinct; ++i)
        src.push_back(V(static_cast<float>(i % 300), static_cast<float>(i / 300), 1.0f));
    for (int i = 0; i < kDistinct; i += 7)
        src.push_back(src[static_cast<std::size_t>(i)]);
    const WeldedMesh w = WeldVertices(src);
    EXPECT_EQ(w.vertices.size(), static_cast<std::size_t>(kDistinct));
    EXPECT_TRUE(w.indices16.empty());
    ExpectRebuilds(src, w);
}

TEST(RenderMeshWeld, EmptyMeshGivesNothing) {
    const WeldedMesh w = WeldVertices({});
    EXPECT_TRUE(w.vertices.empty());
    EXPECT_EQ(w.IndexCount(), 0u);
}

TEST(RenderMeshWeld, WeldingManyMeshesOnThreadsGivesWhatOneAtATimeGives) {
    std::vector<std::vector<Vertex>> meshes(23);
    for (std::size_t m = 0; m < meshes.size(); ++m)
        for (int i = 0; i < 300 + static_cast<int>(m) * 40; ++i)
            meshes[m].push_back(
                V(static_cast<float>(i % 17), static_cast<float>(m), static_cast<float>(i % 5)));
    std::vector<const std::vector<Vertex>*> lists;
    for (const auto& m : meshes)
        lists.push_back(&m);
    lists.push_back(nullptr);  // a gap stays an empty result
    for (unsigned threads : {0u, 1u, 4u, 64u}) {
        SCOPED_TRACE(threads);
        const std::vector<WeldedMesh> all = WeldAll(lists, threads);
        ASSERT_EQ(all.size(), lists.size());
        for (std::size_t m = 0; m < meshes.size(); ++m) {
            const WeldedMesh one = WeldVertices(meshes[m]);
            EXPECT_EQ(all[m].vertices.size(), one.vertices.size());
            EXPECT_EQ(all[m].indices16, one.indices16);
            ExpectRebuilds(meshes[m], all[m]);
        }
        EXPECT_EQ(all.back().IndexCount(), 0u);
    }
    EXPECT_TRUE(WeldAll({}, 4).empty());
}
