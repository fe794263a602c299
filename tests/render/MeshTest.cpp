// Primitive meshes: closed shapes must enclose their volume with outward faces (a winding
// error makes the signed volume negative or wrong), sizes match the request, bad sizes
// produce empty or clamped meshes rather than NaNs.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

// Signed volume by the divergence theorem: positive when every face winds outwards.
double SignedVolume(const Mesh& m) {
    double v = 0;
    const auto& vs = m.Vertices();
    for (std::size_t i = 0; i + 2 < vs.size(); i += 3) {
        const glm::dvec3 a(vs[i].position), b(vs[i + 1].position), c(vs[i + 2].position);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

bool NormalsMatchWinding(const Mesh& m) {
    const auto& vs = m.Vertices();
    for (std::size_t i = 0; i + 2 < vs.size(); i += 3) {
        const Vector3 n = Normalized(
            glm::cross(vs[i + 1].position - vs[i].position, vs[i + 2].position - vs[i].position));
        for (std::size_t k = 0; k < 3; ++k) {
            if (std::fabs(glm::length(vs[i + k].normal) - 1.0f) > 1e-4f)
                return false;
            if (glm::dot(vs[i + k].normal, n) < 0.999f)
                return false;
        }
    }
    return true;
}

struct ShapeCase {
    const char* name;
    std::function<MeshPtr()> make;
    double volume;     // analytic volume of the ideal shape
    double tolerance;  // relative: faceted shapes are a little smaller
    Vector3 size;      // expected bounds size
};

}  // namespace

TEST(RenderMesh, ClosedPrimitivesEncloseTheirVolumeWithOutwardFaces) {
    const double pi = 3.14159265358979;
    const ShapeCase cases[] = {
        {"box",
         [] {
             return MakeBox({2, 3, 4});
         },
         24.0,
         1e-6,
         {2, 3, 4}},
        {"sphere", [] { return MakeSphere(1.0f, 48, 32); }, 4.0 / 3.0 * pi, 0.02, {2, 2, 2}},
        {"cylinder", [] { return MakeCylinder(1.0f, 2.0f, 64); }, 2.0 * pi, 0.01, {2, 2, 2}},
        {"cone", [] { return MakeCone(1.0f, 3.0f, 64); }, pi, 0.01, {2, 3, 2}},
        {"capsule",
         [] { return MakeCapsule(0.5f, 3.0f, 48); },
         pi * 0.25 * 2.0 + 4.0 / 3.0 * pi * 0.125,
         0.02,
         {1, 3, 1}},
        {"rounded box",
         [] {
             return MakeRoundedBox({2, 2, 2}, 0.5f, 8);
         },
         // inner cube, face slabs, edge quarter cylinders, corner eighth spheres (r = 0.5)
         1.0 + 0.5 * 2.0 * 3.0 + pi * 0.25 * 3.0 + 4.0 / 3.0 * pi * 0.125,
         0.01,
         {2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshPtr m = c.make();
        ASSERT_GT(m->TriangleCount(), 0u);
        EXPECT_EQ(m->Vertices().size() % 3, 0u);
        EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance);
        EXPECT_TRUE(NormalsMatchWinding(*m));
        const Vector3 size = m->GetBounds().max - m->GetBounds().min;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_NEAR(glm::length(m->GetBounds().Center()), 0.0f, 1e-3f);
    }
}

TEST(RenderMesh, PlaneFacesUpAndSubdivides) {
    const MeshPtr p = MakePlane(4, 6, Color::White(), 3);
    EXPECT_EQ(p->TriangleCount(), 18u);
    for (const auto& v : p->Vertices()) {
        EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
        EXPECT_EQ(v.position.y, 0.0f);
    }
    EXPECT_NEAR(p->GetBounds().max.x - p->GetBounds().min.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p->GetBounds().max.z - p->GetBounds().min.z, 6.0f, 1e-5f);
}

TEST(RenderMesh, BuilderAssemblesPartsWithTransformsAndKeepsMirroredPartsOutward) {
    MeshBuilder b;
    b.Box({1, 1, 1}, Color::Red(), glm::translate(Matrix4(1), Vector3(3, 0, 0)));
    // A mirrored part (negative scale) would turn inside out without the winding fix.
    b.Box({1, 1, 1}, Color::Green(), glm::scale(Matrix4(1), Vector3(-1, 1, 1)));
    const MeshPtr m = b.Build("parts");
    EXPECT_EQ(m->TriangleCount(), 24u);
    EXPECT_NEAR(SignedVolume(*m), 2.0, 1e-5);
    EXPECT_TRUE(NormalsMatchWinding(*m));
    EXPECT_NEAR(m->GetBounds().max.x, 3.5f, 1e-5f);
    EXPECT_EQ(m->Vertices().front().color, PackColor(Color::Red()));
    EXPECT_EQ(m->Vertices().back().color, PackColor(Color::Green()));

    MeshBuilder again;
    again.Append(*m, glm::scale(Matrix4(1), Vector3(2)));
    EXPECT_NEAR(SignedVolume(*again.Build()), 16.0, 1e-4);
}

TEST(RenderMesh, DegenerateSizesGiveEmptyOrClampedMeshesWithoutNaN) {
    EXPECT_EQ(MakeBox({0, 0, 0})->TriangleCount(), 0u);
    EXPECT_EQ(MakeSphere(0.0f)->TriangleCount(), 0u);
    MeshBuilder nan;
    nan.Box({1, 1, 1}, Color::White(), glm::scale(Matrix4(1), Vector3(std::nanf(""))));
    EXPECT_EQ(nan.VertexCount(), 0u);
    // Too few segments are raised to the minimum; radius larger than the shape is clamped.
    const MeshPtr s = MakeSphere(1.0f, 1, 1);
    EXPECT_GT(s->TriangleCount(), 0u);
    EXPECT_GT(SignedVolume(*s), 0.0);
    const MeshPtr capsule = MakeCapsule(5.0f, 2.0f, 16);
    EXPECT_NEAR(capsule->GetBounds().max.y, 1.0f, 1e-4f);
    EXPECT_NEAR(capsule->GetBounds().max.x, 1.0f, 1e-2f);
    const MeshPtr rb = MakeRoundedBox({1, 2, 3}, 10.0f, 4);
    EXPECT_GT(SignedVolume(*rb), 0.0);
    for (const auto& v : rb->Vertices())
        EXPECT_TRUE(IsFinite(v.position));
}

TEST(RenderMesh, VersionChangesWhenGeometryIsReplaced) {
    const MeshPtr m = MakeBox();
    const auto v = m->Version();
    std::vector<Vertex> verts(m->Vertices().begin(), m->Vertices().begin() + 7);
    m->SetVertices(verts);
    EXPECT_NE(m->Version(), v);
    EXPECT_EQ(m->Vertices().size(), 6u);  // the trailing partial triangle is dropped
    EXPECT_NE(MakeBox()->Id(), m->Id());
}

TEST(RenderMesh, OrderOutsideInPutsWhatLiesInFrontFirstAndKeepsEveryTriangle) {
    MeshBuilder b;
    b.Plane(40, 40, Color::Green());  // the ground under it all, built first
    b.Box({4, 10, 4}, Color::White(), glm::translate(Matrix4(1), Vector3(0, 5, 0)));
    // A window on the wall facing -Z, a little in front of it, built last.
    b.Quad({0.5f, 4, -2.05f}, {-0.5f, 4, -2.05f}, {-0.5f, 5, -2.05f}, {0.5f, 5, -2.05f},
           Color(0, 0, 1));
    const std::vector<Vertex> before = b.Build()->Vertices();
    const std::vector<Vertex> after = b.OrderOutsideIn().Build()->Vertices();
    ASSERT_EQ(after.size(), before.size());

    auto sameTriangle = [](const Vertex* a, const Vertex* c) {
        for (int i = 0; i < 3; ++i)
            if (a[i].position != c[i].position || a[i].color != c[i].color ||
                a[i].normal != c[i].normal || a[i].uv != c[i].uv)
                return false;
        return true;
    };
    // The same triangles, corners and winding intact, each exactly once.
    std::vector<bool> used(before.size() / 3, false);
    for (std::size_t t = 0; t < after.size() / 3; ++t) {
        bool found = false;
        for (std::size_t u = 0; u < used.size() && !found; ++u)
            if (!used[u] && sameTriangle(&after[t * 3], &before[u * 3]))
                used[u] = found = true;
        EXPECT_TRUE(found) << "triangle " << t;
    }

    auto firstWith = [&](std::uint32_t color, Vector3 normal) {
        for (std::size_t t = 0; t < after.size() / 3; ++t)
            if (after[t * 3].color == color && glm::length(after[t * 3].normal - normal) < 1e-4f)
                return t;
        return after.size();
    };
    auto lastWith = [&](std::uint32_t color) {
        std::size_t last = 0;
        for (std::size_t t = 0; t < after.size() / 3; ++t)
            if (after[t * 3].color == color)
                last = t;
        return last;
    };
    const std::uint32_t white = PackColor(Color::White()), green = PackColor(Color::Green());
    const std::uint32_t blue = PackColor(Color(0, 0, 1));
    EXPECT_LT(firstWith(blue, {0, 0, -1}), firstWith(white, {0, 0, -1}));  // window, then wall
    EXPECT_GT(firstWith(green, {0, 1, 0}), lastWith(white));  // the ground after the box
    // The two triangles of one face stay next to each other.
    const std::size_t window = firstWith(blue, {0, 0, -1});
    ASSERT_LT(window + 1, after.size() / 3);
    EXPECT_EQ(after[(window + 1) * 3].color, blue);

    // Nothing to order: no change, no failure.
    MeshBuilder one;
    one.Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color::Red());
    EXPECT_EQ(one.OrderOutsideIn().VertexCount(), 3u);
    EXPECT_EQ(MeshBuilder().OrderOutsideIn().VertexCount(), 0u);
}
