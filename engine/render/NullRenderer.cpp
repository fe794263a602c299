/*
 * Counts what a frame would draw without touching a graphics API. BeginFrame clears the stats, and
 * DrawScene and DrawUi add to them, so several views or UI lists in one frame sum up.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace Engine::Render {
namespace {

// Headless back end: the same culling and batching as the GL one, no drawing. Stats are
// meaningful, so tests and the headless runner can check what would have been drawn.
class NullRenderer final : public Renderer {
public:
    RendererBackend Backend() const override { return RendererBackend::Null; }
    void BeginFrame(int width, int height) override {
        // Sizes below 1 are raised to 1, so the stored frame size is never zero or negative.
        width_ = std::max(1, width);
        height_ = std::max(1, height);
        stats_ = {};
    }
    void DrawScene(const SceneView& view) override {
        BuildFrameBatches(view, GetQualitySettings(quality_), ViewportAspect(view.viewport),
                          batches_);
        stats_.visibleItems += batches_.visibleItems;
        stats_.culledItems += batches_.culledItems;
        stats_.shadowCasters += batches_.shadowItems;
        stats_.triangles += batches_.triangles;
        stats_.shadowTriangles += batches_.shadowTriangles;
        stats_.settledShadowCasters += batches_.settledShadowItems;
        stats_.settledShadowTriangles += batches_.settledShadowTriangles;
        stats_.pointLights += static_cast<int>(batches_.pointLights.size());
        // Each opaque or transparent batch counts as one draw call. Shadow batches are counted
        // separately below, settled casters included.
        stats_.drawCalls += static_cast<int>(batches_.opaque.size() + batches_.transparent.size());
        stats_.shadowDrawCalls +=
            static_cast<int>(batches_.shadowCasters.size() + batches_.settledCasters.size());
        // Counts live particles, even those AppendInstances would leave out as too small or too
        // faint. Entries without an emitter add nothing.
        for (const auto& p : view.particles)
            if (p.emitter)
                stats_.particles += static_cast<int>(p.emitter->Particles().size());
    }
    void DrawUi(const UiDrawList& list) override {
        stats_.uiVertices += static_cast<int>(list.Vertices().size());
    }
    void EndFrame() override {}
    bool ReadPixels(Image& out) override {
        // Emptied even though the call fails, so the caller does not keep an earlier image.
        out = {};
        return false;
    }
    int MsaaSamples() const override { return 0; }

private:
    FrameBatches batches_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace Engine::Render
