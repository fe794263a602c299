// Which meshes and textures may give up their CPU copy to a back end, and what comes back
// when it is read again. A rebuilt mesh must be the very bytes it was (normals included),
// a changed one must never be overwritten by the old buffers, and a failed read-back must
// leave something safe to draw.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

bool SameBytes(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0);
}

// What a back end keeps: positions, colours and texture coordinates, no normals.
std::vector<Vertex> WithoutNormals(std::vector<Vertex> v) {
    for (Vertex& x : v)
        x.normal = Vector3(0);
    return v;
}

}  // namespace

TEST(CpuCopy, MeshesLetGoOnlyWhatCanBeRebuilt) {
    Vertex a, b, c;
    a.position = {0, 0, 0};
    b.position = {1, 0, 0};
    c.position = {0, 0, 1};
    const auto rotated = glm::rotate(Matrix4(1), 0.7f, Vector3(1, 2, 3));
    struct Case {
        const char* what;
        MeshPtr mesh;
        bool releases;
    } cases[] = {
        {"built sphere", MakeSphere(0.5f, 12, 8, Color::Red()), true},
        {"built, mirrored and rotated parts",
         MeshBuilder()
             .Box({1, 2, 3}, Color::Green(), glm::scale(rotated, Vector3(-1, 1, 1)))
             .Cone(0.3f, 1, 7, Color(0.1f, 0.2f, 0.9f), rotated)
             .Build(),
         true},
        // Normals a back end does not keep would be lost.
        {"hand-made normals", std::make_shared<Mesh>(std::vector<Vertex>{a, b, c}), false},
        {"degenerate triangle", std::make_shared<Mesh>(std::vector<Vertex>{a, a, b}), false},
        {"empty", MakeBox({0, 0, 0}), false},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<Vertex> original = k.mesh->Vertices();
        const Bounds bounds = k.mesh->GetBounds();
        const std::uint32_t version = k.mesh->Version();
        int reads = 0;
        const bool released = k.mesh->ReleaseCpuCopy([&] {
            ++reads;
            return WithoutNormals(original);
        });
        EXPECT_EQ(released, k.releases);
        EXPECT_EQ(k.mesh->HasCpuCopy(), !k.releases);
        // What the renderer asks of every mesh each frame needs no read-back.
        EXPECT_EQ(k.mesh->TriangleCount(), original.size() / 3);
        EXPECT_EQ(k.mesh->GetBounds().min, bounds.min);
        EXPECT_EQ(k.mesh->GetBounds().max, bounds.max);
        EXPECT_EQ(reads, 0);
        EXPECT_TRUE(SameBytes(k.mesh->Vertices(), original));
        EXPECT_EQ(reads, k.releases ? 1 : 0);
        EXPECT_TRUE(k.mesh->HasCpuCopy());
        EXPECT_EQ(k.mesh->Version(), version) << "the geometry did not change";
        k.mesh->Vertices();
        EXPECT_EQ(reads, k.releases ? 1 : 0) << "read back once, then kept";
    }
}

TEST(CpuCopy, KeptMeshesAndChangedMeshesNeverUseTheOldBuffers) {
    MeshPtr kept = MakeBox({1, 1, 1}, Color::White());
    kept->SetCpuCopy(CpuCopy::Keep);
    EXPECT_FALSE(kept->ReleaseCpuCopy([] { return std::vector<Vertex>{}; }));
    EXPECT_TRUE(kept->HasCpuCopy());

    // Asking to keep a mesh already let go reads it back at once.
    MeshPtr late = MakeBox({1, 1, 1}, Color::White());
    const std::vector<Vertex> lateOriginal = late->Vertices();
    ASSERT_TRUE(late->ReleaseCpuCopy([&] { return WithoutNormals(lateOriginal); }));
    late->SetCpuCopy(CpuCopy::Keep);
    EXPECT_TRUE(late->HasCpuCopy());
    EXPECT_TRUE(SameBytes(late->Vertices(), lateOriginal));
    EXPECT_FALSE(late->ReleaseCpuCopy([] { return std::vector<Vertex>{}; }));

    MeshPtr changed = MakeBox({1, 1, 1}, Color::White());
    const std::vector<Vertex> old = changed->Vertices();
    bool oldRead = false;
    ASSERT_TRUE(changed->ReleaseCpuCopy([&] {
        oldRead = true;
        return WithoutNormals(old);
    }));
    const std::uint32_t version = changed->Version();
    const std::vector<Vertex> fresh = MakeSphere(1.0f, 8, 6, Color::Red())->Vertices();
    changed->SetVertices(fresh);
    EXPECT_GT(changed->Version(), version);
    EXPECT_TRUE(changed->HasCpuCopy());
    EXPECT_TRUE(SameBytes(changed->Vertices(), fresh));
    EXPECT_EQ(changed->TriangleCount(), fresh.size() / 3);
    EXPECT_FALSE(oldRead);
}

TEST(CpuCopy, AFailedMeshReadBackLeavesAnEmptyMesh) {
    MeshPtr m = MakeSphere(0.5f, 10, 6, Color::Red());
    const std::vector<Vertex> original = m->Vertices();
    for (std::size_t returned : {std::size_t{0}, original.size() - 3}) {
        ASSERT_TRUE(m->ReleaseCpuCopy([&] {
            return WithoutNormals(std::vector<Vertex>(
                original.begin(), original.begin() + static_cast<std::ptrdiff_t>(returned)));
        }));
        EXPECT_TRUE(m->Vertices().empty()) << returned << " vertices returned";
        m->SetVertices(original);
    }
}

TEST(CpuCopy, TexturesReadBackTheirPixelsOrWhite) {
    std::vector<std::uint8_t> px(4 * 3 * 4);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>(i * 7);
    Texture t(4, 3, px);
    int reads = 0;
    ASSERT_TRUE(t.ReleaseCpuCopy([&] {
        ++reads;
        return px;
    }));
    EXPECT_FALSE(t.HasCpuCopy());
    EXPECT_EQ(t.Width(), 4);
    EXPECT_EQ(t.Height(), 3);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(t.Pixels(), px);
    t.Pixels();
    EXPECT_EQ(reads, 1);

    // A read-back of the wrong size gives white of the right size, never a short buffer.
    ASSERT_TRUE(t.ReleaseCpuCopy([] { return std::vector<std::uint8_t>(5, 0); }));
    EXPECT_EQ(t.Pixels(), std::vector<std::uint8_t>(px.size(), 255));

    // New pixels replace a dropped copy without reading the old one.
    ASSERT_TRUE(t.ReleaseCpuCopy([&] {
        ++reads;
        return px;
    }));
    t.SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t.Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(reads, 1);

    Texture kept(1, 1, {9, 9, 9, 9});
    kept.SetCpuCopy(CpuCopy::Keep);
    EXPECT_FALSE(kept.ReleaseCpuCopy([] { return std::vector<std::uint8_t>{}; }));
}
