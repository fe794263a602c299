/*
 * Turns the registered components into one shared view each frame and draws it once per enabled
 * camera, then the UI, then presents. LateFrame drives this: it may first skip or hold the frame,
 * then finishes a running warm-up, collects, draws and last looks for a newly begun load. A
 * warm-up goes through two steps, a start and then a decision on whether the world's variants are
 * needed, which comes from ContinueWarmUp or, failing that, from EndFrame. The flag
 * warmUpUndecided_ links the two, and the quality bits in worldWarmed_ keep later loads from
 * warming the same level again.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/ViewRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/FrameBatches.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

namespace Engine::Render {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer, std::unique_ptr<Window> window)
    : window_(std::move(window)), renderer_(std::move(renderer)) {
    // The other methods use renderer_ without a check, so a missing one is replaced here.
    if (!renderer_)
        renderer_ = CreateNullRenderer();
}

RenderSystem::~RenderSystem() {
    renderer_.reset();  // needs the window's context, so it goes first
    window_.reset();
}

void RenderSystem::SetFrameSize(int width, int height) {
    // Keeps the fallback size between 1 and 8192, so FrameSize can only fail because of a visible
    // window.
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
}

void RenderSystem::CollectScene(SceneView& view, const Vector3& eye,
                                const QualitySettings& quality) {
    const float lodScale = quality.drawDistanceScale;
    // The same view is refilled each frame, so the lists are emptied here, and environment and sun
    // are set afresh below whether or not the scene has any.
    view.ClearDraws();
    if (const RenderSettings* rs = RenderSettings::Current())
        view.environment = rs->environment;
    else
        view.environment = Environment{};

    // The brightest directional light is the sun.
    view.hasSun = false;
    const Light* sun = nullptr;
    for (const Light* l : ComponentRegistry<Light>::All()) {
        if (l->type == Light::Type::Directional) {
            // The strict comparison keeps the first registered light when two are equally bright,
            // so the choice doesn't flip while the registry order holds.
            if (!sun || l->intensity > sun->intensity)
                sun = l;
        } else if (l->intensity > 0 && l->range > 0) {
            // Every light that isn't directional lands here, without a limit on their number;
            // those with no intensity or range are left out.
            view.pointLights.push_back(
                {l->transform()->position(), l->color, l->intensity, l->range});
        }
    }
    if (sun) {
        view.hasSun = true;
        view.sun.direction = sun->transform()->forward();
        view.sun.color = sun->color;
        view.sun.intensity = sun->intensity;
        view.sun.castShadows = sun->shadows;
        view.sun.shadowStrength = sun->shadowStrength;
    }

    const auto& renderers = ComponentRegistry<MeshRenderer>::All();
    view.items.reserve(renderers.size());
    for (MeshRenderer* r : renderers) {
        if (!r->mesh)
            continue;
        const unsigned long moved = r->transform()->version();
        // A new transform version, another mesh or a changed version of the same mesh restarts the
        // count of still frames. The count goes up once per call, so it stands for frames only
        // while the scene is collected once a frame.
        if (moved != r->seenTransform_ || r->mesh.get() != r->seenMesh_ ||
            r->mesh->Version() != r->seenMeshVersion_) {
            r->seenTransform_ = moved;
            r->seenMesh_ = r->mesh.get();
            r->seenMeshVersion_ = r->mesh->Version();
            r->stillFrames_ = 0;
        } else if (r->stillFrames_ < kShadowSettleFrames) {
            // Stops at kShadowSettleFrames, so an object that never moves can't overflow the
            // counter.
            ++r->stillFrames_;
        }
        DrawItem d;
        d.model = r->transform()->localToWorldMatrix();
        // A farDistance of 100 at a scale of 0.6 switches at 60, tested as a squared distance
        // above 3600. Zero turns the far mesh off, and so does a missing farMesh.
        const float farAt = r->farDistance * lodScale;
        const bool far =
            r->farMesh && farAt > 0 && SqrMagnitude(Vector3(d.model[3]) - eye) > farAt * farAt;
        const MeshPtr& simple = far ? r->lowFarMesh : r->lowMesh;
        d.mesh = quality.simpleModels && simple ? simple.get()
                 : far                          ? r->farMesh.get()
                                                : r->mesh.get();
        d.material = r->material.get();
        d.tint = r->color;
        d.layer = r->gameObject()->layer();
        d.castShadows = r->castShadows;
        d.hideWhenEyeInside = r->hideWhenCameraInside;
        d.stillFrames = r->stillFrames_;
        view.items.push_back(d);
    }
    for (const ParticleSystem* p : ComponentRegistry<ParticleSystem>::All())
        if (p->emitter())
            view.particles.push_back({p->emitter(), p->gameObject()->layer()});
    for (const TextMesh* t : ComponentRegistry<TextMesh>::All()) {
        if (t->text.empty())
            continue;
        TextItem item;
        item.text = t->text;
        item.font = t->ResolvedFont();
        item.model = t->transform()->localToWorldMatrix();
        item.height = t->characterSize;
        item.color = t->color;
        item.align = t->alignment;
        item.anchor = t->anchor;
        item.billboard = t->billboard;
        item.layer = t->gameObject()->layer();
        // A text for which no font could be resolved is dropped here, so each item in the list has
        // one.
        if (item.font)
            view.texts.push_back(std::move(item));
    }
    for (const BillboardRenderer* b : ComponentRegistry<BillboardRenderer>::All()) {
        BillboardItem item;
        item.position = b->transform()->position();
        const Vector3 s = b->transform()->lossyScale();
        // The absolute value keeps a mirrored parent (negative scale) from turning the size
        // negative.
        item.size = {b->size.x * std::fabs(s.x), b->size.y * std::fabs(s.y)};
        item.color = b->color;
        item.texture = b->texture.get();
        item.uv = b->uv;
        item.additive = b->additive;
        item.layer = b->gameObject()->layer();
        view.billboards.push_back(item);
    }
}

PublishedView RenderSystem::PublishView(const CameraView& cam, float aspect,
                                        const QualitySettings& quality) {
    // The same volume and distances the culling uses (FrameBatches), for the next frame's
    // systems that skip what is not drawn.
    CameraView scaled = cam;
    // Keeps the far plane beyond the near one however small the scale: near 0.3 and far 5 at a
    // scale of 0.05 would give 0.25, so 0.31 is used.
    scaled.farClip = std::max(cam.nearClip + 0.01f, cam.farClip * quality.drawDistanceScale);
    const Frustum f = Frustum::FromMatrix(scaled.ProjectionMatrix(aspect) * cam.ViewMatrix());
    PublishedView v;
    v.planes = f.planes;
    v.position = cam.position;
    v.farDistance = scaled.farClip;
    for (int layer = 0; layer < 32; ++layer)
        v.layerDistances[static_cast<std::size_t>(layer)] =
            cam.CullDistance(layer) * quality.drawDistanceScale;
    v.cullingMask = cam.cullingMask;
    return v;
}

bool RenderSystem::FrameSize(int& w, int& h) const {
    w = width_;
    h = height_;
    // A visible window overrides the size from SetFrameSize; a hidden one doesn't.
    if (window_ && window_->Visible()) {
        w = window_->FramebufferWidth();
        h = window_->FramebufferHeight();
    }
    return w > 0 && h > 0;  // a minimised window has nothing to draw into
}

void RenderSystem::WarmUp() {
    int w = 0, h = 0;
    if (!FrameSize(w, h))
        return;
    renderer_->SetQuality(CurrentQuality());
    renderer_->StartWarmUp(w, h);
    // The null back end has nothing to decide, so ContinueWarmUp and EndFrame stay idle for it.
    warmUpUndecided_ = renderer_->Backend() != RendererBackend::Null;
}

namespace {
// The world's stand-in is a district's view: a camera behind which the sky is drawn. A scene
// without one (a menu over a plain backdrop) would only wait for variants it never uses.
bool DrawsSky(const Camera& camera) {
    return camera.clearFlags == ClearMode::Sky;
}
// Searches the scene's own objects instead of the enabled cameras, since a scene still being
// loaded hasn't woken. No scene counts as no sky.
bool HasSkyCamera(const Scene* scene) {
    if (scene)
        for (const auto& go : scene->objects())
            if (const Camera* camera = go->GetComponent<Camera>(); camera && DrawsSky(*camera))
                return true;
    return false;
}
}  // namespace

// Clearing the flag first makes the decision once per warm-up; later calls from ContinueWarmUp or
// EndFrame do nothing. The level noted is the renderer's, which the warm-up was started with, as
// the current setting may have changed since.
void RenderSystem::DecideWarmUp(bool world) {
    warmUpUndecided_ = false;
    renderer_->ContinueWarmUp(world);
    if (world)
        NoteWorldWarmed(renderer_->Quality());
}

void RenderSystem::ContinueWarmUp() {
    if (warmUpUndecided_)
        DecideWarmUp(HasSkyCamera(SceneManager::SceneBeingLoaded()));
}

void RenderSystem::EndFrame() {
    if (!warmUpUndecided_)
        return;
    // Not told while the scene was built: a scene loaded over several frames is decided on
    // once its builder has run (it is empty before); one switched in at the end of this frame
    // has woken, and its cameras are enabled.
    if (const Scene* loading = SceneManager::SceneBeingLoaded()) {
        // While the scene is still empty the flag stays set, and the next EndFrame asks again.
        if (!loading->objects().empty())
            DecideWarmUp(HasSkyCamera(loading));
        return;
    }
    const std::vector<Camera*> cameras = Camera::allCameras();
    DecideWarmUp(
        std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return DrawsSky(*c); }));
}

void RenderSystem::WarmUpLoad() {
    const Scene* loading = SceneManager::SceneBeingLoaded();
    // Acts once per load, on the first call that sees a new scene pointer. With no load the
    // pointer goes back to nullptr, so the next load is noticed. It is stored before the checks
    // below, so a load turned down there isn't tried again.
    if (loading == loadLookedAt_)
        return;
    loadLookedAt_ = loading;
    // Started before the builder runs (at the end of this frame), so that the stand-in is
    // drawn while the scene is built; the scene decides on the world once it is.
    int w = 0, h = 0;
    const QualityLevel quality = CurrentQuality();
    // An undecided warm-up is left to finish its own decision, and a level already drawn or warmed
    // needs none.
    if (!loading || warmUpUndecided_ || renderer_->Backend() == RendererBackend::Null ||
        WorldWarmed(quality) || !FrameSize(w, h))
        return;
    renderer_->SetQuality(quality);
    renderer_->StartWarmUp(w, h);
    warmUpUndecided_ = true;
    loadWarmUp_ = true;
}

void RenderSystem::LateFrame() {
    // A skipped tick doesn't count in frames_, so screenshot numbers refer to drawn frames only.
    if (skipFrames_ > 0) {
        --skipFrames_;
        return;
    }
    if (loadWarmUp_) {
        // What was presented last (the loading screen) stays on screen meanwhile.
        if (renderer_->WarmingUp() && SceneManager::SceneBeingLoaded()) {
            // The hold covers a single frame and is renewed on each tick until the warm-up is
            // done. If the load ends first, the flag is dropped and drawing resumes.
            SceneManager::HoldActivationThisFrame();
            return;
        }
        loadWarmUp_ = false;
    }
    int w = 0, h = 0;
    if (!FrameSize(w, h))
        return;
    // Whatever is left of a warm-up is completed before the quality may change and the frame
    // begins.
    renderer_->FinishWarmUp();
    SetOutputSize(w, h);
    renderer_->SetQuality(CurrentQuality());
    // A pending screenshot keeps every frame readable until it is taken (the run may end
    // before the frame asked for).
    if (!screenshotTaken_ && screenshotFrame_ > 0)
        renderer_->KeepNextFrame();
    renderer_->BeginFrame(w, h);

    const std::vector<Camera*> cameras = Camera::allCameras();
    // The frame that activates a scene has no camera yet; only a lasting absence is news.
    framesWithoutCamera_ = cameras.empty() ? framesWithoutCamera_ + 1 : 0;
    // Only the third frame in a row without a camera warns, and only once in the system's
    // lifetime.
    if (framesWithoutCamera_ == 3 && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("Render: no camera in the loaded scenes; only the UI is drawn");
    }
    ViewRegistry& seen = ViewRegistry::Get();
    seen.BeginFrame();
    if (!cameras.empty()) {
        const QualitySettings& quality = GetQualitySettings(renderer_->Quality());
        // Collected once for all cameras, so the first camera's position picks the far meshes for
        // every view. Collecting per camera would also advance the still-frame counts several
        // times a frame.
        CollectScene(view_, cameras.front()->View().position, quality);
        for (const Camera* cam : cameras) {
            view_.camera = cam->View();
            seen.Add(PublishView(view_.camera, renderer_->ViewportAspect(cam->rect), quality));
            view_.viewport = cam->rect;
            view_.clear = cam->clearFlags;
            view_.background = cam->backgroundColor;
            renderer_->DrawScene(view_);
            // Drawing a sky view counts as warming the level, so later loads at this quality start
            // no warm-up.
            if (DrawsSky(*cam))
                NoteWorldWarmed(renderer_->Quality());
        }
        // Keep the first camera in lastView for tools.
        view_.camera = cameras.front()->View();
        view_.viewport = cameras.front()->rect;
    }
    // Outside the camera branch, so menus and loading screens appear even when no camera exists.
    if (uiSource_)
        if (const UiDrawList* ui = uiSource_())
            renderer_->DrawUi(*ui);
    renderer_->EndFrame();
    ++frames_;
    // Comes after EndFrame, so the loading screen has been presented before frames start being
    // held.
    WarmUpLoad();

    // frames_ was raised just above, so the first frame is number 1. A request for a number
    // already passed is met by the next drawn frame. The taken flag is set before saving, so a
    // failed save isn't repeated; screenshotSaved_ tells the outcome.
    if (!screenshotTaken_ && screenshotFrame_ > 0 && frames_ >= screenshotFrame_) {
        screenshotTaken_ = true;
        screenshotSaved_ = SaveScreenshot(screenshotPath_);
    }
}

void RenderSystem::RequestScreenshot(const std::string& path, long frame) {
    screenshotPath_ = path;
    // Numbers below 1 become 1, because LateFrame reads zero or less as no request.
    screenshotFrame_ = std::max(1L, frame);
    screenshotTaken_ = false;
    screenshotSaved_ = false;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    Image img;
    // Relies on the frame still being readable, which LateFrame arranges through KeepNextFrame
    // while a requested screenshot is pending.
    if (!renderer_->ReadPixels(img)) {
        Log::Error(renderer_->Backend() == RendererBackend::Null
                       ? "Screenshot: no GL renderer (needs a display; run under xvfb-run)"
                       : "Screenshot: no frame rendered yet");
        return false;
    }
    if (!SavePng(img, path))
        return false;
    Log::Info("Screenshot: wrote " + path);
    return true;
}

}  // namespace Engine::Render
