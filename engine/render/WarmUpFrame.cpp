#include "engine/render/WarmUpFrame.h"

#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/FrameBatches.h"

namespace Engine::Render {

std::unique_ptr<WarmUpFrame> WarmUpFrame::Make(int width, int height) {
    auto f = std::make_unique<WarmUpFrame>();
    f->mesh = MeshBuilder().Box({1, 1, 1}, Color::White()).Build("warm-up box");
    f->lit = MakeMaterial(Color::White(), "warm-up lit");

    constexpr int kSide = 4;
    std::vector<std::uint8_t> rgba(kSide * kSide * 4, 255);
    for (std::size_t i = 3; i < rgba.size(); i += 8)
        rgba[i] = 0;
    f->glyphs = std::make_shared<Texture>(kSide, kSide, std::move(rgba), TextureFilter::Linear,
                                          TextureWrap::Clamp, true);

    // The camera at the origin looks down +Z at two boxes lit by the default sun: one has
    // stood still long enough to be a settled caster, the other moves.
    SceneView& v = f->view;
    v.clear = ClearMode::Sky;
    v.hasSun = true;
    for (int i = 0; i < 2; ++i) {
        DrawItem d;
        d.mesh = f->mesh.get();
        d.material = f->lit.get();
        d.model = glm::translate(Matrix4(1), Vector3(i == 0 ? -1.0f : 1.0f, 0.0f, 6.0f));
        d.stillFrames = i == 0 ? kShadowSettleFrames : 0;
        v.items.push_back(d);
    }
    BillboardItem plain;
    plain.position = {0, 1.5f, 6};
    v.billboards.push_back(plain);
    BillboardItem textured = plain;
    textured.position = {0, -1.5f, 6};
    textured.texture = f->glyphs.get();
    v.billboards.push_back(textured);

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    f->ui.AddQuad(Rect{w * 0.25f, h * 0.25f, 8, 8}, Color(1, 1, 1, 0.5f));
    f->ui.AddQuad(Rect{w * 0.5f, h * 0.5f, 8, 8}, Color::White(), f->glyphs.get());
    return f;
}

}  // namespace Engine::Render
