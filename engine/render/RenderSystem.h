#pragma once
// Runtime-wide render service: after LateUpdate (and after the UI built its draw list) it
// collects cameras, lights, mesh renderers, particles, texts and billboards of the loaded
// scenes, draws one view per camera, the UI over them, and presents. Owns the renderer and,
// when there is one, the window.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneSystem.h"
#include "engine/core/ViewRegistry.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace Engine {
class Scene;
}

namespace Engine::Render {

class RenderSystem final : public SceneSystem {
public:
    static constexpr int kOrder = 900;  // after the UI (-900), animation and tweens
    RenderSystem(std::unique_ptr<Renderer> renderer, std::unique_ptr<Window> window = nullptr);
    ~RenderSystem() override;

    int Order() const override { return kOrder; }
    void LateFrame() override;

    Renderer& renderer() { return *renderer_; }
    // Starts the renderer's warm-up for the frame size and quality the next frame will have
    // (see Renderer::StartWarmUp); the next frame waits for it.
    void WarmUp();
    // Tells the warm-up whether the scene being loaded draws a district's view (a camera that
    // draws the sky): call once the scene is built; else the frame that activates it decides.
    void ContinueWarmUp();
    // A scene loaded later over several frames (from the menu, behind its loading screen) is
    // warmed the same way when no frame has drawn a district's view at the quality yet: the
    // warm-up starts with the load and the scene decides on the world once it is built; until
    // the warm-up is done the load does not switch in and frames present nothing, so the
    // loading screen stays up and the scene's first frame finds the pipelines ready.
    bool warmingUpLoad() const { return loadWarmUp_; }
    void EndFrame() override;
    // The next frame draws and presents nothing (the tick that activates the first scene has
    // no camera and no UI yet: presenting it would only show black).
    void SkipNextFrame() { skipFrames_ = 1; }
    Window* window() { return window_.get(); }
    // Frame size when there is no visible window (hidden-window and null back ends).
    void SetFrameSize(int width, int height);
    // Supplies the UI draw list each frame (the UI module's list); may return nullptr.
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }

    // Writes the frame rendered as number `frame` (1 = the first) to a PNG.
    void RequestScreenshot(const std::string& path, long frame);
    // Writes the last rendered frame now; false (logged) without GL or before any frame.
    bool SaveScreenshot(const std::string& path);
    bool screenshotTaken() const { return screenshotTaken_; }
    bool screenshotSaved() const { return screenshotSaved_; }

    long framesRendered() const { return frames_; }
    // The view built for the first camera last frame (for tests and tools).
    const SceneView& lastView() const { return view_; }

    // Fills a view with the scene content (not the camera); shared with tools and tests.
    // `eye` and the quality's draw-distance scale choose between a renderer's mesh and its
    // far stand-in; a quality that asks for simple models takes their simpler stand-ins.
    static void CollectScene(SceneView& view, const Vector3& eye, const QualitySettings& quality);
    // The volume a camera draws, as the view registry keeps it.
    static PublishedView PublishView(const CameraView& camera, float aspect,
                                     const QualitySettings& quality);

private:
    // The size the next frame is drawn at; false while there is nothing to draw into.
    bool FrameSize(int& width, int& height) const;

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    int width_ = 1280, height_ = 720;
    std::function<const UiDrawList*()> uiSource_;
    SceneView view_;
    long frames_ = 0;
    std::string screenshotPath_;
    long screenshotFrame_ = -1;
    bool screenshotTaken_ = false;
    bool screenshotSaved_ = false;
    bool warnedNoCamera_ = false;
    int framesWithoutCamera_ = 0;
    int skipFrames_ = 0;
    bool warmUpUndecided_ = false;
    // Quality levels (bits) a district's view was drawn or warmed at: nothing left to compile.
    unsigned worldWarmed_ = 0;
    const Scene* loadLookedAt_ = nullptr;  // the load WarmUpLoad saw last (none: nullptr)
    bool loadWarmUp_ = false;

    void NoteWorldWarmed(QualityLevel level) { worldWarmed_ |= 1u << static_cast<int>(level); }
    bool WorldWarmed(QualityLevel level) const {
        return (worldWarmed_ >> static_cast<int>(level)) & 1u;
    }
    // Starts the warm-up of a scene whose load has just begun.
    void WarmUpLoad();
    void DecideWarmUp(bool world);
};

}  // namespace Engine::Render
