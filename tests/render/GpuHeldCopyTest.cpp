// The GL renderer takes over the CPU copies of what it uploads and gives them back: read
// from its buffers when asked, before its context goes, and never stale after a change.
// Runs under a display (xvfb-run), like the screenshot tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneView.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/Window.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

constexpr int kW = 320, kH = 180;

bool SameBytes(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0);
}

struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

Context MakeContext() {
    WindowSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.visible = false;
    Context c;
    c.window = Window::Create(ws);
    if (c.window)
        c.renderer = CreateGlRenderer(*c.window);
    return c;
}

void Draw(Renderer& r, const Mesh& mesh, const Material& material, const Texture* texture) {
    SceneView v;
    v.camera.position = {0, 0, -5};
    DrawItem d;
    d.mesh = &mesh;
    d.material = &material;
    v.items.push_back(d);
    UiDrawList ui;
    ui.AddQuad({10, 10, 40, 40}, Color::White(), texture);
    r.BeginFrame(kW, kH);
    r.DrawScene(v);
    r.DrawUi(ui);
    r.EndFrame();
}

// These tests close windows. Closing the last one ends the display connection, and Xvfb
// resets when its last client leaves: a window opened right then (the next suite's) fails.
// One hidden window stays open until the process ends.
void KeepTheDisplayOpen() {
    static std::unique_ptr<Window> anchor = [] {
        WindowSettings ws;
        ws.width = 16;
        ws.height = 16;
        ws.visible = false;
        return Window::Create(ws);
    }();
}

class GpuHeldCopy : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        KeepTheDisplayOpen();
        a_ = MakeContext();
        ASSERT_TRUE(a_.renderer) << "a display is set but no GL context could be made";
    }
    Context a_;
};

std::vector<std::uint8_t> Pattern(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>((i * 37 + i / 17) & 0xff);
    return px;
}

}  // namespace

TEST_F(GpuHeldCopy, CopiesComeBackBitForBitWhenReadAndWhenTheContextGoes) {
    MeshPtr mesh = MeshBuilder()
                       .Sphere(1.0f, 14, 9, Color(0.9f, 0.2f, 0.1f))
                       .Box({0.5f, 2, 0.5f}, Color(0.1f, 0.2f, 0.9f))
                       .Build("probe");
    const std::vector<Vertex> original = mesh->Vertices();
    const std::vector<std::uint8_t> pixels = Pattern(13, 7);  // odd width: no row padding
    auto texture =
        std::make_shared<Texture>(13, 7, pixels, TextureFilter::Nearest, TextureWrap::Clamp, false);
    MaterialPtr material = MakeMaterial(Color::White());
    // White with only the alpha varying (a glyph atlas) is kept in one channel: it must still
    // read back as the RGBA it was.
    std::vector<std::uint8_t> glyphs = Pattern(9, 5);
    for (std::size_t i = 0; i < glyphs.size(); i += 4)
        glyphs[i] = glyphs[i + 1] = glyphs[i + 2] = 255;
    auto atlas =
        std::make_shared<Texture>(9, 5, glyphs, TextureFilter::Linear, TextureWrap::Clamp, true);

    Draw(*a_.renderer, *mesh, *material, texture.get());
    Draw(*a_.renderer, *mesh, *material, atlas.get());
    EXPECT_FALSE(mesh->HasCpuCopy()) << "the renderer holds the only copy";
    EXPECT_FALSE(texture->HasCpuCopy());
    EXPECT_FALSE(atlas->HasCpuCopy());
    EXPECT_TRUE(SameBytes(mesh->Vertices(), original));
    EXPECT_EQ(texture->Pixels(), pixels);
    EXPECT_EQ(atlas->Pixels(), glyphs);

    // Drawn again after the read-back, the copies go again.
    Draw(*a_.renderer, *mesh, *material, texture.get());
    EXPECT_FALSE(mesh->HasCpuCopy());
    EXPECT_FALSE(texture->HasCpuCopy());

    // The context goes: the copies are back before its buffers are, and a new context
    // uploads them.
    Context b = MakeContext();
    ASSERT_TRUE(b.renderer);
    a_.renderer.reset();
    a_.window.reset();
    EXPECT_TRUE(mesh->HasCpuCopy());
    EXPECT_TRUE(texture->HasCpuCopy());
    EXPECT_TRUE(atlas->HasCpuCopy());
    EXPECT_TRUE(SameBytes(mesh->Vertices(), original));
    EXPECT_EQ(texture->Pixels(), pixels);
    EXPECT_EQ(atlas->Pixels(), glyphs);
    Draw(*b.renderer, *mesh, *material, texture.get());
    EXPECT_TRUE(SameBytes(mesh->Vertices(), original));
    EXPECT_EQ(texture->Pixels(), pixels);
}

TEST_F(GpuHeldCopy, AChangedMeshIsUploadedAgainAndAKeptOneStays) {
    MeshPtr mesh = MakeBox({1, 1, 1}, Color::Green());
    MaterialPtr material = MakeMaterial(Color::White());
    Draw(*a_.renderer, *mesh, *material, nullptr);
    ASSERT_FALSE(mesh->HasCpuCopy());
    const std::vector<Vertex> changed = MakeCone(0.7f, 1.5f, 9, Color::Red())->Vertices();
    mesh->SetVertices(changed);
    Draw(*a_.renderer, *mesh, *material, nullptr);
    EXPECT_FALSE(mesh->HasCpuCopy());
    // Read from the buffers: the new geometry, not the box.
    EXPECT_TRUE(SameBytes(mesh->Vertices(), changed));

    MeshPtr kept = MakeSphere(0.5f, 8, 6, Color::White());
    kept->SetCpuCopy(CpuCopy::Keep);
    Draw(*a_.renderer, *kept, *material, nullptr);
    EXPECT_TRUE(kept->HasCpuCopy());

    // Two contexts at once: the second reads the copy out of the first and takes it over.
    Context b = MakeContext();
    ASSERT_TRUE(b.renderer);
    Draw(*b.renderer, *mesh, *material, nullptr);
    EXPECT_TRUE(SameBytes(mesh->Vertices(), changed));
    Draw(*a_.renderer, *mesh, *material, nullptr);
    EXPECT_TRUE(SameBytes(mesh->Vertices(), changed));
}
