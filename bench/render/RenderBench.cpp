// Frame time at 1280x720 on GL (run under xvfb-run with Mesa llvmpipe), per quality level:
// a demo-like scene (ground, a street of low-poly buildings and props, a pig, sun shadows,
// police lights, fire and smoke, world text and a HUD with joystick and buttons) and a
// stress scene of 3,000 props. Also the CPU side alone (culling and batching, collecting
// 3,000 mesh renderers) without GL.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "content/Common/ParticlePresets.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

constexpr int kW = 1280, kH = 720;

// The calls read inside out: a point is scaled, then turned about Y, then moved, so the position
// is not affected by the yaw or the scale.
Matrix4 Trs(Vector3 p, float yawDeg = 0, Vector3 s = Vector3(1)) {
    return glm::scale(
        glm::rotate(glm::translate(Matrix4(1), p), yawDeg * Mathf::Deg2Rad, Vector3(0, 1, 0)), s);
}

// Deterministic pseudo-random numbers for prop placement.
struct Lcg {
    // Every instance starts from the same state, so each scene gets the same layout on every run.
    std::uint32_t s = 12345;
    float Next() {
        // The product wraps modulo 2^32 by design of unsigned arithmetic. Dropping the low 8 bits
        // leaves 24, which a float holds exactly, so the result lies in [0, 1) and never rounds up
        // to 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// The meshes, materials and emitters shared by the hand-built scenes. Views and draw lists keep
// plain pointers into this object, so it must outlive them. The member initialisers run before the
// constructor body, which adds what needs several steps to build.
struct Assets {
    std::shared_ptr<Font> font = Font::Default();
    MeshPtr ground = MakePlane(400, 400, Color(0.42f, 0.68f, 0.36f), 8);
    MeshPtr road = MakePlane(12, 400, Color(0.25f, 0.25f, 0.28f));
    std::vector<MeshPtr> buildings;
    std::vector<MeshPtr> props;
    MeshPtr pig;
    MaterialPtr plain = MakeMaterial(Color::White());
    std::vector<MaterialPtr> tints;
    std::unique_ptr<ParticleEmitter> fire, smoke;
    TexturePtr white = Texture::Solid(Color::White());

    Assets() {
        const Color walls[] = {{0.9f, 0.8f, 0.6f}, {0.7f, 0.75f, 0.85f}, {0.95f, 0.6f, 0.5f}};
        for (const Color& c : walls) {
            MeshBuilder b;
            // Parts are placed by their centres: a body 12 m high at y = 6 stands on the ground,
            // and the 0.6 m roof slab at 12.3 rests on its top, overhanging by 0.2 m on each side.
            b.Box({8, 12, 8}, c, Trs({0, 6, 0}));
            b.Box({8.4f, 0.6f, 8.4f}, Color(0.3f, 0.3f, 0.35f), Trs({0, 12.3f, 0}));
            // Nine windows in three rows, at heights 3, 6.5 and 10. Each is 0.2 m thick and
            // centred at z = -4.05, so it stands 0.15 m out of the wall at -4 and does not share a
            // plane with it.
            for (int f = 0; f < 3; ++f)
                for (int w = -1; w <= 1; ++w)
                    b.Box({1.2f, 1.6f, 0.2f}, Color(0.3f, 0.5f, 0.8f),
                          Trs({static_cast<float>(w) * 2.5f, 3.0f + static_cast<float>(f) * 3.5f,
                               -4.05f}));
            buildings.push_back(b.Build("building"));
        }
        // Tree, hydrant, bench, bin, lamp, car.
        props.push_back(MeshBuilder()
                            .Cylinder(0.2f, 1.5f, 8, Color(0.5f, 0.35f, 0.2f), Trs({0, 0.75f, 0}))
                            .Cone(1.1f, 2.5f, 8, Color(0.2f, 0.6f, 0.25f), Trs({0, 2.6f, 0}))
                            .Build("tree"));
        props.push_back(MeshBuilder()
                            .Cylinder(0.2f, 0.7f, 10, Color(0.9f, 0.1f, 0.1f), Trs({0, 0.35f, 0}))
                            .Sphere(0.2f, 10, 6, Color(0.9f, 0.1f, 0.1f), Trs({0, 0.7f, 0}))
                            .Build("hydrant"));
        props.push_back(
            MeshBuilder()
                .Box({1.6f, 0.1f, 0.5f}, Color(0.6f, 0.4f, 0.2f), Trs({0, 0.5f, 0}))
                .Box({0.1f, 0.5f, 0.5f}, Color(0.2f, 0.2f, 0.2f), Trs({-0.7f, 0.25f, 0}))
                .Box({0.1f, 0.5f, 0.5f}, Color(0.2f, 0.2f, 0.2f), Trs({0.7f, 0.25f, 0}))
                .Build("bench"));
        props.push_back(MakeCylinder(0.35f, 0.9f, 12, Color(0.2f, 0.45f, 0.3f)));
        props.push_back(MeshBuilder()
                            .Cylinder(0.08f, 4, 6, Color(0.3f, 0.3f, 0.3f), Trs({0, 2, 0}))
                            .Sphere(0.3f, 8, 6, Color(1, 0.95f, 0.7f), Trs({0, 4.1f, 0}))
                            .Build("lamp"));
        // The car has to stay the sixth entry: DemoScene cycles through the first five as pavement
        // props and takes props[5] for the traffic. The wheels are upright cylinders laid on their
        // side by the turn about Z, which acts before the translation; radius and centre height
        // are both 0.35, so they touch the ground.
        props.push_back(
            MeshBuilder()
                .RoundedBox({1.8f, 0.8f, 4.0f}, 0.2f, 2, Color(0.95f, 0.85f, 0.1f),
                            Trs({0, 0.7f, 0}))
                .RoundedBox({1.6f, 0.7f, 2.0f}, 0.2f, 2, Color(0.6f, 0.8f, 0.95f),
                            Trs({0, 1.4f, -0.2f}))
                .Cylinder(0.35f, 0.3f, 10, Color(0.1f, 0.1f, 0.1f),
                          glm::rotate(Trs({0.9f, 0.35f, 1.3f}), Mathf::PI / 2, Vector3(0, 0, 1)))
                .Cylinder(0.35f, 0.3f, 10, Color(0.1f, 0.1f, 0.1f),
                          glm::rotate(Trs({-0.9f, 0.35f, 1.3f}), Mathf::PI / 2, Vector3(0, 0, 1)))
                .Cylinder(0.35f, 0.3f, 10, Color(0.1f, 0.1f, 0.1f),
                          glm::rotate(Trs({0.9f, 0.35f, -1.3f}), Mathf::PI / 2, Vector3(0, 0, 1)))
                .Cylinder(0.35f, 0.3f, 10, Color(0.1f, 0.1f, 0.1f),
                          glm::rotate(Trs({-0.9f, 0.35f, -1.3f}), Mathf::PI / 2, Vector3(0, 0, 1)))
                .Build("car"));
        pig = MeshBuilder()
                  .RoundedBox({1.2f, 1.0f, 1.6f}, 0.3f, 3, Color(1.0f, 0.55f, 0.7f),
                              Trs({0, 0.9f, 0}))
                  .Sphere(0.35f, 10, 6, Color(1.0f, 0.45f, 0.6f), Trs({0, 1.0f, 0.9f}))
                  .Capsule(0.15f, 0.6f, 8, Color(0.5f, 0.5f, 0.55f), Trs({-0.4f, 0.3f, 0.5f}))
                  .Capsule(0.15f, 0.6f, 8, Color(0.5f, 0.5f, 0.55f), Trs({0.4f, 0.3f, 0.5f}))
                  .Capsule(0.15f, 0.6f, 8, Color(0.5f, 0.5f, 0.55f), Trs({-0.4f, 0.3f, -0.5f}))
                  .Capsule(0.15f, 0.6f, 8, Color(0.5f, 0.5f, 0.55f), Trs({0.4f, 0.3f, -0.5f}))
                  .Build("pig");
        for (const Color& c : {Color(1, 1, 1), Color(0.8f, 0.9f, 1.0f), Color(1.0f, 0.9f, 0.8f)})
            tints.push_back(MakeMaterial(c));
        fire = std::make_unique<ParticleEmitter>(Content::ParticlePresets::Flames(), 3);
        smoke = std::make_unique<ParticleEmitter>(Content::ParticlePresets::Smoke(), 4);
        fire->Play();
        smoke->Play();
        // Runs 120 steps of 1/60 s, so both emitters already hold two seconds of particles when
        // the first frame is drawn.
        for (int i = 0; i < 120; ++i) {
            fire->Simulate(1.0f / 60.0f, Trs({4, 0.5f, 12}));
            smoke->Simulate(1.0f / 60.0f, Trs({4, 1.5f, 12}));
        }
    }
};

// Built on the first call and kept until exit. The benchmarks that use GlContext build their view
// first, so the assets are created before that context and destroyed after it.
Assets& GetAssets() {
    static Assets assets;
    return assets;
}

// The item borrows the mesh and the material without sharing ownership, so the caller's pointers
// have to stay alive as long as the view. The layer decides which entry of the camera's
// layerCullDistances applies.
void AddItem(SceneView& v, const MeshPtr& m, const MaterialPtr& mat, const Matrix4& model,
             int layer = 0, bool castShadows = true) {
    DrawItem d;
    d.castShadows = castShadows;
    d.mesh = m.get();
    d.material = mat.get();
    d.model = model;
    d.layer = layer;
    v.items.push_back(d);
}

// A street: buildings on both sides, props along the pavements, cars, the pig near the
// camera, police lights, fire and smoke, a floating score text.
SceneView DemoScene() {
    Assets& a = GetAssets();
    SceneView v;
    v.camera.position = {0, 6, -8};
    v.camera.rotation = LookRotation(Normalized(Vector3(0, 1, 6) - v.camera.position));
    v.camera.farClip = 250;
    v.camera.layerCullDistances[8] = 60;                  // small props
    AddItem(v, a.ground, a.plain, Matrix4(1), 0, false);  // ground receives, never casts
    // Raised by 1 cm so that the road does not lie in the same plane as the ground and flicker
    // through it.
    AddItem(v, a.road, a.plain, Trs({0, 0.01f, 0}), 0, false);
    for (int i = 0; i < 12; ++i) {
        const float z = static_cast<float>(i) * 12.0f - 20.0f;
        // The offset by one keeps facing houses different: at i = 2 the left side takes building 2
        // and the right side building 0.
        AddItem(v, a.buildings[static_cast<std::size_t>(i) % 3], a.plain, Trs({-12, 0, z}, 90));
        AddItem(v, a.buildings[static_cast<std::size_t>(i + 1) % 3], a.plain, Trs({12, 0, z}, -90));
    }
    Lcg rng;
    for (int i = 0; i < 80; ++i) {
        const float side = i % 2 ? 7.0f : -7.0f;
        const int row = i / 2;
        const float z = static_cast<float>(row) * 4.0f - 20.0f;
        // Mesh and tint cycle with lengths 5 and 3, which share no factor, so all 15 pairs occur.
        // Layer 8 ties the props to the 60 m limit set above; the rows run on to z = 136 with the
        // camera at z = -8, so their far end lies beyond it.
        AddItem(v, a.props[static_cast<std::size_t>(i) % 5],
                a.tints[static_cast<std::size_t>(i) % 3],
                Trs({side + rng.Next() - 0.5f, 0, z}, rng.Next() * 360), 8);
    }
    for (int i = 0; i < 8; ++i)
        AddItem(v, a.props[5], a.plain,
                Trs({i % 2 ? 2.5f : -2.5f, 0, static_cast<float>(i) * 14.0f + 4},
                    i % 2 ? 0.0f : 180.0f));
    AddItem(v, a.pig, a.plain, Trs({0, 0, 0}));
    // The red light hangs over the second car, which stands at x = 2.5 and z = 1 * 14 + 4 = 18;
    // the blue one is at the same depth over the other lane.
    v.pointLights.push_back({{2.5f, 2.2f, 18}, Color(1, 0.1f, 0.1f), 2.5f, 8});
    v.pointLights.push_back({{-2.5f, 2.2f, 18}, Color(0.1f, 0.2f, 1), 2.5f, 8});
    v.particles.push_back({a.fire.get(), 0});
    v.particles.push_back({a.smoke.get(), 0});
    TextItem t;
    t.text = "+15";
    t.font = a.font.get();
    t.model = Trs({0, 2.6f, 0});
    t.height = 0.6f;
    t.color = Color(1, 0.9f, 0.1f);
    v.texts.push_back(t);
    return v;
}

// 3,000 props of six kinds and three materials over a 200 m square, seen from above.
SceneView StressScene() {
    Assets& a = GetAssets();
    SceneView v;
    v.camera.position = {0, 40, -60};
    v.camera.rotation = LookRotation(Normalized(Vector3(0, 0, 30) - v.camera.position));
    v.camera.farClip = 300;
    AddItem(v, a.ground, a.plain, Matrix4(1), 0, false);  // ground receives, never casts
    Lcg rng;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 p{rng.Next() * 200 - 100, 0, rng.Next() * 200 - 70};
        // The tint changes once per six props. With i % 3 each mesh would always meet the same
        // tint, since 6 is a multiple of 3; this way props 0, 6 and 12 are trees in three tints,
        // and all 18 pairs occur.
        AddItem(v, a.props[static_cast<std::size_t>(i) % a.props.size()],
                a.tints[static_cast<std::size_t>(i / 6) % 3], Trs(p, rng.Next() * 360));
    }
    return v;
}

// HUD: joystick, three buttons, score and objective texts, a filled bar.
UiDrawList Hud() {
    Assets& a = GetAssets();
    UiDrawList ui;
    TextLayoutOptions o;
    o.size = 36;
    ui.AddQuad({20, 20, 420, 110}, Color(0, 0, 0, 0.45f));
    // The Cyrillic label makes the text path handle characters outside ASCII as well.
    ui.AddText(*a.font, "Очки: 1250", {36, 30}, o, Color::White());
    ui.AddText(*a.font, "Destroy 10 cars: 3/10", {36, 76}, o, Color(1, 0.9f, 0.4f));
    ui.AddQuad({kW - 320.0f, 30, 300, 24}, Color(0.2f, 0.2f, 0.2f, 0.8f));
    // The fill is inset by 2 pixels in its background, so a full bar would be 296 wide, and 180
    // shows it about 61% full. It is the one quad here drawn with a texture.
    ui.AddQuad({kW - 318.0f, 32, 180, 20}, Color(0.2f, 0.9f, 0.3f), a.white.get());
    // The joystick's base and knob share the centre (160, 560): 60 + 200 / 2 and 120 + 80 / 2
    // across, and likewise down.
    ui.AddQuad({60, kH - 260.0f, 200, 200}, Color(1, 1, 1, 0.25f));
    ui.AddQuad({120, kH - 200.0f, 80, 80}, Color(1, 1, 1, 0.6f));
    for (int i = 0; i < 3; ++i)
        ui.AddQuad({kW - 140.0f - static_cast<float>(i) * 130.0f, kH - 160.0f, 110, 110},
                   Color(1, 1, 1, 0.35f));
    return ui;
}

// One hidden window and renderer, created on first use and shared by the benchmarks that go
// through RunFrames. The renderer is declared after the window so that it is destroyed first. If
// the window can't be made, renderer() returns null and the caller has to check for it.
class GlContext {
public:
    static GlContext& Get() {
        static GlContext ctx;
        return ctx;
    }
    Renderer* renderer() { return renderer_.get(); }

private:
    GlContext() {
        WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.visible = false;
        ws.vsync = false;
        window_ = Window::Create(ws);
        if (window_)
            renderer_ = CreateGlRenderer(*window_);
    }
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

// Draws the same fixed view over and over at the quality level given by the benchmark argument; a
// null ui leaves the HUD out. Finish belongs to the timed frame, so the time spent waiting in it
// is counted too.
void RunFrames(benchmark::State& state, const SceneView& view, const UiDrawList* ui) {
    Renderer* r = GlContext::Get().renderer();
    if (!r) {
        state.SkipWithError("no GL: run under xvfb-run");
        return;
    }
    const auto level = static_cast<QualityLevel>(state.range(0));
    r->SetQuality(level);
    auto frame = [&] {
        r->BeginFrame(kW, kH);
        r->DrawScene(view);
        if (ui)
            r->DrawUi(*ui);
        r->EndFrame();
        r->Finish();
    };
    frame();  // uploads and target creation are not part of the frame time
    for (auto _ : state)
        frame();
    // Read after the loop, so these figures describe the last frame drawn and not a sum over the
    // iterations.
    const RenderStats& s = r->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["visible"] = s.visibleItems;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["msaa"] = r->MsaaSamples();
    // A rate counter divides the number of iterations by the elapsed seconds: 100 frames in 2 s
    // give 50.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(QualityName(level)));
}

void BM_DemoFrame(benchmark::State& state) {
    const SceneView view = DemoScene();
    const UiDrawList ui = Hud();
    RunFrames(state, view, &ui);
}
// Runs once for each of the levels 0, 1 and 2. Wall time is used because llvmpipe rasterises on
// worker threads, whose work the CPU time of the main thread would miss.
BENCHMARK(BM_DemoFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Stress3000Frame(benchmark::State& state) {
    const SceneView view = StressScene();
    RunFrames(state, view, nullptr);
}
BENCHMARK(BM_Stress3000Frame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped demo scene ("demo") on the runtime: game update, UI layout and the render
// system drawing it with GL in a hidden window, one full Tick per iteration.
void BM_ContentDemoTick(benchmark::State& state) {
    WindowSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.visible = false;
    ws.vsync = false;
    // This benchmark makes its own window and renderer instead of using GlContext, because it
    // hands both over to the render system, which goes away with the runtime.
    auto window = Window::Create(ws);
    std::unique_ptr<Renderer> gl;
    if (window)
        gl = CreateGlRenderer(*window);
    if (!gl) {
        state.SkipWithError("no GL: run under xvfb-run");
        return;
    }
    // The library calls this function several times, for each level and while it settles the
    // iteration count; the static initialiser makes the registration happen once per process.
    static const bool registered = [] {
        Content::RegisterAll();
        return true;
    }();
    (void)registered;
    const auto level = static_cast<QualityLevel>(state.range(0));
    SetCurrentQuality(level);
    {
        // The inner scope ends the runtime, and with it the window and the renderer, before the
        // global quality is put back. The statistics belong to that renderer, so they are read
        // inside the scope.
        Runtime runtime;
        UI::InstallSystems(runtime);
        auto* system = runtime.AddSystem<RenderSystem>(std::move(gl), std::move(window));
        system->SetFrameSize(kW, kH);
        // The UI system is looked up on each call, and null stands for no UI. Capturing the
        // runtime by reference works because the render system holding this function belongs to
        // it.
        system->SetUiSource([&runtime]() -> const UiDrawList* {
            const auto* ui = runtime.GetSystem<UI::UiSystem>();
            return ui ? &ui->DrawList() : nullptr;
        });
        SceneManager::LoadScene("demo");
        runtime.Tick(0);
        runtime.Tick(1.0f / 60.0f);  // first real frame: uploads, shader warm-up
        system->renderer().Finish();
        for (auto _ : state) {
            runtime.Tick(1.0f / 60.0f);
            system->renderer().Finish();
        }
        const RenderStats& st = system->renderer().Stats();
        state.counters["draw_calls"] = st.drawCalls;
        state.counters["visible"] = st.visibleItems;
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.SetLabel(std::string(QualityName(level)));
    }
    // The quality level is global, so it is set back to Medium for the benchmarks that run later
    // in the same process.
    SetCurrentQuality(QualityLevel::Medium);
}
BENCHMARK(BM_ContentDemoTick)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU only: culling and batching of the 3,000-prop view.
void BM_Stress3000Batching(benchmark::State& state) {
    const SceneView view = StressScene();
    FrameBatches fb;
    const QualitySettings& q = GetQualitySettings(static_cast<QualityLevel>(state.range(0)));
    for (auto _ : state) {
        // The aspect ratio equals 1280 / 720. The view is built once outside the loop, and the
        // same fb is passed in again on every iteration, so neither's construction is timed.
        BuildFrameBatches(view, q, 16.0f / 9.0f, fb);
        benchmark::DoNotOptimize(fb.instances.data());
    }
    state.counters["batches"] = static_cast<double>(fb.opaque.size());
    state.counters["visible"] = fb.visibleItems;
}
BENCHMARK(BM_Stress3000Batching)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// CPU only: a runtime frame with 3,000 mesh renderers on objects, drawn by the null back
// end (what a headless run pays for rendering).
void BM_Stress3000RuntimeHeadless(benchmark::State& state) {
    Runtime runtime;
    auto* system = runtime.AddSystem<RenderSystem>(CreateNullRenderer());
    Assets& a = GetAssets();
    auto* cam = GameObject::Create("Camera");
    // The camera has the same place and target as in StressScene, but keeps the component's own
    // far clip distance.
    cam->transform()->SetPosition({0, 40, -60});
    cam->transform()->LookAt({0, 0, 30});
    cam->AddComponent<Camera>();
    Lcg rng;
    for (int i = 0; i < 3000; ++i) {
        auto* go = GameObject::Create("Prop");
        // Two numbers are drawn per prop, where StressScene draws a third for the yaw, so after
        // the first prop the positions differ from that scene although the seed is the same.
        go->transform()->SetPosition({rng.Next() * 200 - 100, 0, rng.Next() * 200 - 70});
        go->AddComponent<MeshRenderer>(a.props[static_cast<std::size_t>(i) % a.props.size()],
                                       a.tints[static_cast<std::size_t>(i / 6) % 3]);
    }
    // One untimed tick with no time passing, so that the cost of the first tick stays out of the
    // figures.
    runtime.Tick(0);
    for (auto _ : state)
        runtime.Tick(1.0f / 60.0f);
    state.counters["visible"] = system->renderer().Stats().visibleItems;
}
BENCHMARK(BM_Stress3000RuntimeHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
