#include "engine/render/WarmUpFrame.h"

#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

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

    // The camera at the origin looks down +Z at a box lit by the default sun. Only what a
    // district's first frame draws is here: its casters are new (none settled yet) and it
    // shows no billboards; every extra kind costs the wait a compile.
    SceneView& v = f->view;
    v.clear = ClearMode::Sky;
    v.hasSun = true;
    DrawItem d;
    d.mesh = f->mesh.get();
    d.material = f->lit.get();
    d.model = glm::translate(Matrix4(1), Vector3(0.0f, 0.0f, 6.0f));
    v.items.push_back(d);

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    f->ui.AddQuad(Rect{w * 0.25f, h * 0.25f, 8, 8}, Color(1, 1, 1, 0.5f));
    f->ui.AddQuad(Rect{w * 0.5f, h * 0.5f, 8, 8}, Color::White(), f->glyphs.get());
    return f;
}

}  // namespace Engine::Render
