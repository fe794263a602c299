#pragma once
// Everything one camera draws in one frame. The render system fills it from the scene's
// components; the renderer culls, batches and draws it. Pointers must stay valid until the
// frame is drawn (the owning components hold the shared resources).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/Font.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"

namespace Engine::Render {

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model{1};
    Color tint = Color::White();
    int layer = 0;
    bool castShadows = true;
    // Skipped by a camera whose near plane reaches into the mesh's bounds (MeshRenderer).
    bool hideWhenEyeInside = false;
    // Frames since the item's place or mesh last changed (saturates): settled casters are
    // drawn into a shadow map kept across frames.
    std::uint32_t stillFrames = 0;
};

// A camera-facing textured quad anchored at a world position (icons, markers, halos).
struct BillboardItem {
    Vector3 position{0};
    Vector2 size{1, 1};  // world units
    Color color = Color::White();
    const Texture* texture = nullptr;  // nullptr: plain colour
    Rect uv{0, 0, 1, 1};
    int layer = 0;
    bool additive = false;
};

// Text in the world. The layout's origin is the model matrix origin; the anchor decides
// which point of the text block sits there (0,0 top-left .. 1,1 bottom-right).
struct TextItem {
    std::string text;
    const Font* font = nullptr;
    Matrix4 model{1};
    float height = 1.0f;  // world height of one line of text
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    Vector2 anchor{0.5f, 0.5f};
    bool billboard = true;  // face the camera (keeps the model's position and scale)
    int layer = 0;
};

struct ParticleDraw {
    const ParticleEmitter* emitter = nullptr;
    int layer = 0;
};

// How a camera starts its part of the frame.
enum class ClearMode {
    Sky,         // clear depth, draw the sky gradient behind everything
    SolidColor,  // clear to the background colour
    DepthOnly,   // keep what earlier cameras drew (overlays)
};

struct SceneView {
    CameraView camera;
    Rect viewport{0, 0, 1, 1};  // normalized, origin top-left
    ClearMode clear = ClearMode::Sky;
    Color background = Color::Black();
    Environment environment;
    bool hasSun = true;
    DirectionalLight sun;
    std::vector<PointLight> pointLights;
    std::vector<DrawItem> items;
    std::vector<BillboardItem> billboards;
    std::vector<TextItem> texts;
    std::vector<ParticleDraw> particles;

    void ClearDraws() {
        pointLights.clear();
        items.clear();
        billboards.clear();
        texts.clear();
        particles.clear();
    }
};

}  // namespace Engine::Render
