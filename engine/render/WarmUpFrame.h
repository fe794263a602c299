#pragma once
// A small stand-in frame that takes the draw paths a district's first frame takes: new
// shadow casters, an opaque lit surface with the sun's shadows and fog, the sky, and the UI
// with solid and glyph-like quads.
// A software driver compiles its pipeline variants on the first draw of each kind; drawn
// off the frame thread while the scene loads, this leaves the first real frame nothing to
// compile. It never reaches the screen. GL-free: the back end draws it.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneView.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace Engine::Render {

struct WarmUpFrame {
    MeshPtr mesh;
    MaterialPtr lit;
    TexturePtr glyphs;  // white with the alpha varying, filtered like a font atlas
    SceneView view;
    UiDrawList ui;

    // For an output of `width` x `height` pixels.
    static std::unique_ptr<WarmUpFrame> Make(int width, int height);
};

}  // namespace Engine::Render
