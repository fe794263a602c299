// Welding a mesh for the GPU: the index list rebuilds every original vertex, identical
// vertices are stored once, bitwise-different ones (including -0.0) stay apart, and meshes
// past 65535 distinct vertices switch to 32-bit indices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <tuple>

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

namespace {

// The face normal each triangle's last corner carries, unpacked.
Vector3 LastCornerNormal(const WeldedMesh& w, std::size_t triangle) {
    return UnpackNormal(w.vertices.at(IndexAt(w, triangle * 3 + 2)).faceNormal);
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(RenderMeshWeld, PackedNormalsRoundTripAndBadValuesStayInRange) {
    const struct {
        Vector3 in, out;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}},
        {{0, -1, 0}, {0, -1, 0}},
        {{0, 0, -1}, {0, 0, -1}},
        {{0.6f, -0.8f, 0}, {0.6f, -0.8f, 0}},
        {{0.577f, 0.577f, -0.577f}, {0.577f, 0.577f, -0.577f}},
        {{3, -7, 0}, {1, -1, 0}},  // clamped
        {{std::numeric_limits<float>::quiet_NaN(), 1, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
        const std::uint32_t packed = PackNormal(c.in);
        EXPECT_EQ(packed >> 30, 0u);  // the fourth component stays zero
        ExpectNear(UnpackNormal(packed), c.out, 0.5f / 511.0f + 1e-6f);
    }
}

TEST(RenderMeshWeld, EachTriangleClosesOnACornerCarryingItsFaceNormal) {
    // A box: corners shared by three faces of different directions, two triangles a face.
    const MeshPtr box = MeshBuilder().Box({2, 1, 3}, Color(1, 1, 1)).Build("box");
    const std::vector<Vertex>& src = box->Vertices();
    const WeldedMesh w = WeldVertices(src);
    ExpectRebuilds(src, w);
    for (std::size_t t = 0; t * 3 < src.size(); ++t) {
        SCOPED_TRACE(t);
        Vector3 n;
        ASSERT_TRUE(
            FlatNormal(src[t * 3].position, src[t * 3 + 1].position, src[t * 3 + 2].position, n));
        ExpectNear(LastCornerNormal(w, t), n, 1.0f / 511.0f);
    }
    // Copies only where a corner closes faces of several directions: never more than one a
    // triangle, and a flat quad's two triangles share theirs.
    std::set<std::tuple<float, float, float, std::uint32_t, float, float>> distinct;
    for (const Vertex& v : src)
        distinct.insert({v.position.x, v.position.y, v.position.z, v.color, v.uv.x, v.uv.y});
    EXPECT_GE(w.vertices.size(), distinct.size());
    EXPECT_LE(w.vertices.size(), distinct.size() + 6u);
}

TEST(RenderMeshWeld, ACornerClosingFacesOfTwoDirectionsIsCopiedOnceForTheSecond) {
    // Two triangles of one flat quad close on the same corner and share it; a third, turned
    // up, closes on it too and gets a copy; a fourth the same way shares that copy. The
    // degenerate fifth claims nothing.
    const std::vector<Vertex> src = {
        V(0, 0, 0), V(1, 0, 0), V(1, 1, 0),  // facing +z or -z
        V(0, 1, 0), V(0, 0, 0), V(1, 1, 0),  // the same plane
        V(0, 1, 1), V(0, 1, 0), V(1, 1, 0),  // the y = 1 plane
        V(0, 1, 2), V(0, 1, 1), V(1, 1, 0),  // the y = 1 plane again
        V(5, 5, 5), V(5, 5, 5), V(1, 1, 0),  // no area
    };
    const WeldedMesh w = WeldVertices(src);
    ExpectRebuilds(src, w);
    EXPECT_EQ(IndexAt(w, 2), IndexAt(w, 5));
    EXPECT_NE(IndexAt(w, 8), IndexAt(w, 2));
    EXPECT_EQ(IndexAt(w, 8), IndexAt(w, 11));
    EXPECT_EQ(IndexAt(w, 14), IndexAt(w, 2));
    // Distinct positions: (0,0,0) (1,0,0) (1,1,0) (0,1,0) (0,1,1) (0,1,2) (5,5,5), plus the copy.
    EXPECT_EQ(w.vertices.size(), 8u);
    EXPECT_NEAR(std::abs(LastCornerNormal(w, 0).z), 1.0f, 1e-3f);
    EXPECT_NEAR(std::abs(LastCornerNormal(w, 2).y), 1.0f, 1e-3f);
    // Corners no triangle closes on carry no normal.
    EXPECT_EQ(w.vertices.at(IndexAt(w, 0)).faceNormal, 0u);
}

TEST(RenderMeshWeld, CopiesThatPassTheShortIndexRangeSwitchToWideIndices) {
    // 65533 distinct corners fit 16-bit indices; five blades of a fan close on the hub, each
    // in another plane, so the hub gets four copies and the mesh passes 65535 corners.
    std::vector<Vertex> src;
    for (int i = 0; i < 65532; ++i)
        src.push_back(V(static_cast<float>(i), 100, static_cast<float>(i % 2)));
    for (std::size_t blade = 0; blade < 5; ++blade) {
        src.push_back(src[blade * 3]);
        src.push_back(src[blade * 3 + 1]);
        src.push_back(V(0, 0, 0));
    }
    const WeldedMesh w = WeldVertices(src);
    ExpectRebuilds(src, w);
    EXPECT_EQ(w.vertices.size(), 65533u + 4u);
    EXPECT_TRUE(w.indices16.empty());
}
