#pragma once
// The renderer interface and its two back ends: GL ES 3 (window or hidden window for
// off-screen work) and null (headless: culls and counts, draws nothing).
//
// A frame: BeginFrame(width, height) clears to black, then any number of DrawScene() calls
// (one per camera, each clearing its viewport as its ClearMode says), DrawUi(), EndFrame()
// (presents to the window, if any).
// ReadPixels() returns the last finished frame.
#include <memory>

#include "engine/render/FrameBatches.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiDrawList.h"

namespace Engine::Render {

class Window;

enum class RendererBackend { Null, OpenGL };

struct RenderStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int visibleItems = 0;
    int culledItems = 0;
    int shadowCasters = 0;
    int settledShadowCasters = 0;  // of shadowCasters: drawn into the kept map
    int settledShadowRedraws = 0;  // times the kept map was drawn again
    int shadowPatches = 0;         // blocks of the kept map saved before moving casters went in
    int shadowMapCopies = 0;       // full copies of the kept map moving casters went over
    int shadowMapsHeld = 0;        // full-size shadow maps alive after the shadow pass
    int sceneFlushes = 0;          // pieces the scene was handed to the device in, past the first
    int particles = 0;
    int pointLights = 0;
    int uiVertices = 0;
    std::size_t triangles = 0;
    std::size_t shadowTriangles = 0;
    std::size_t settledShadowTriangles = 0;
    // Milliseconds per pass, filled only while pass timing is on (it waits for the device
    // after every pass, so the frame itself gets a little slower).
    struct PassTimes {
        double clear = 0, cull = 0, shadow = 0, prepass = 0, opaque = 0, sky = 0, transparent = 0,
               post = 0, ui = 0, present = 0;
    } passMs;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual RendererBackend Backend() const = 0;

    void SetQuality(QualityLevel level) { quality_ = level; }
    QualityLevel Quality() const { return quality_; }

    // Output size in pixels; a window back end presents it scaled to the window.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawScene(const SceneView& view) = 0;
    virtual void DrawUi(const UiDrawList& list) = 0;
    virtual void EndFrame() = 0;
    // Copies the last finished frame (RGBA, top row first); false when there is none. On a
    // visible window only frames asked for with KeepNextFrame are kept.
    virtual bool ReadPixels(Image& out) = 0;
    // Waits until the device finished the frame (for timing); no-op without a device.
    virtual void Finish() {}
    // Draws, on a thread of its own and never to the screen, stand-ins for the first frame
    // of `width` x `height` at the current quality, so that a driver that compiles its
    // pipelines on first use has done so before the first real frame: first a frame of UI
    // only, then one with a world unless ContinueWarmUp(false) came first (the scene draws
    // none). The caller does other work meanwhile and calls nothing else on the renderer but
    // ContinueWarmUp until FinishWarmUp (every frame call waits for it). No-op without a
    // device.
    virtual void StartWarmUp(int /*width*/, int /*height*/) {}
    virtual void ContinueWarmUp(bool /*world*/) {}
    virtual void FinishWarmUp() {}
    // True while a started warm-up still draws (FinishWarmUp would wait for it).
    virtual bool WarmingUp() const { return false; }
    // The next frame stays readable by ReadPixels (a frame presented straight to a window
    // otherwise is not kept).
    virtual void KeepNextFrame() {}
    // Times each pass into Stats().passMs (for benchmarks; off by default).
    void SetPassTiming(bool on) { passTiming_ = on; }
    // MSAA samples actually in use (after clamping to the device).
    virtual int MsaaSamples() const = 0;
    // The size the scene is drawn at this frame: the output size, or less under a render
    // scale (the picture is stretched to the output before the UI is drawn).
    virtual int SceneWidth() const { return width_; }
    virtual int SceneHeight() const { return height_; }
    // True while the post-process (FXAA) pass smooths edges instead of MSAA.
    virtual bool PostAntiAliasing() const { return false; }

    const RenderStats& Stats() const { return stats_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixel rectangle of a normalized viewport in the current frame (origin top-left).
    Rect ViewportPixels(const Rect& normalized) const;
    float ViewportAspect(const Rect& normalized) const;

protected:
    QualityLevel quality_ = QualityLevel::Medium;
    RenderStats stats_;
    bool passTiming_ = false;
    int width_ = 0;
    int height_ = 0;
};

std::unique_ptr<Renderer> CreateNullRenderer();
// Needs the window's context current; nullptr (and a log line) when GL set-up fails.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window);

}  // namespace Engine::Render
