// GL screenshots under a display (the test command runs them in xvfb-run with Mesa
// llvmpipe). The scene has a sky, a lit ground, primitives throwing shadows, fire, world
// text and UI text in Latin and Cyrillic; the pixel checks below must fail when the scene
// draws nothing or the text is missing, and the tests prove that they do. PNGs are written
// to $SNOUT_TEST_TMP (or /tmp) for a look by eye.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/render/ParticleLooks.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

constexpr int kW = 1280, kH = 720;

std::string OutPath(const std::string& name) {
    const char* dir = std::getenv("SNOUT_TEST_TMP");
    const std::filesystem::path base = dir ? dir : "/tmp/snout-render-tests";
    std::filesystem::create_directories(base);
    return (base / name).string();
}

struct Rgb {
    int r, g, b;
    int Luma() const { return (r * 30 + g * 59 + b * 11) / 100; }
};

Rgb PixelAt(const Image& img, Vector2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
    const auto* q = img.At(x, y);
    return {q[0], q[1], q[2]};
}

// Mean over a small square, so a single noisy pixel cannot decide a check.
Rgb MeanAt(const Image& img, Vector2 p, int half = 3) {
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const Rgb c =
                PixelAt(img, {p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)});
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    return {r / n, g / n, b / n};
}

int CountInRect(const Image& img, const Rect& rect, const std::function<bool(Rgb)>& pred) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height)
                continue;
            const auto* q = img.At(x, y);
            n += pred({q[0], q[1], q[2]});
        }
    return n;
}

class Fixture {
public:
    Fixture() {
        font = Font::Default();
        ground = MakePlane(120, 120, Color(0.55f, 0.58f, 0.55f), 4);
        tower = MakeBox({1, 4, 1}, Color(0.95f, 0.95f, 0.95f));
        sphere = MakeSphere(0.8f, 16, 10, Color(0.9f, 0.15f, 0.1f));
        cylinder = MakeCylinder(0.5f, 1.6f, 12, Color(0.2f, 0.4f, 0.95f));
        cone = MakeCone(0.7f, 1.6f, 12, Color(1.0f, 0.6f, 0.05f));
        capsule = MakeCapsule(0.4f, 1.8f, 12, Color(0.7f, 0.3f, 0.9f));
        rounded = MakeRoundedBox({1.6f, 0.8f, 1.0f}, 0.25f, 3, Color(0.1f, 0.8f, 0.7f));
        white = MakeMaterial(Color::White());
        fire = std::make_unique<ParticleEmitter>(RenderTest::Fire(), 5);
        fire->Play();
        for (int i = 0; i < 40; ++i)
            fire->Simulate(1.0f / 30.0f, At(firePos));
    }

    static Matrix4 At(Vector3 p) { return glm::translate(Matrix4(1), p); }

    SceneView Scene(bool withItems, bool withWorldText) const {
        SceneView v;
        v.camera.position = {0, 6, -13};
        v.camera.rotation = LookRotation(Normalized(Vector3(0, 1, 0) - v.camera.position));
        v.camera.farClip = 300;
        v.sun.direction = Normalized(Vector3(0.8f, -1.0f, 0.0f));
        v.sun.shadowStrength = 0.8f;
        if (withItems) {
            auto add = [&](const MeshPtr& m, Vector3 p) {
                DrawItem d;
                d.mesh = m.get();
                d.material = white.get();
                d.model = At(p);
                v.items.push_back(d);
            };
            add(ground, {0, 0, 0});
            add(tower, {0, 2, 0});
            add(sphere, {-3.5f, 0.8f, -2});
            add(cylinder, {-5.5f, 0.8f, 1});
            add(cone, {4.5f, 0.8f, -3});
            add(capsule, {5.5f, 0.9f, 1.5f});
            add(rounded, {-1.5f, 0.4f, -4.5f});
            v.particles.push_back({fire.get(), 0});
        }
        if (withWorldText) {
            TextItem t;
            t.text = "Привет";
            t.font = font.get();
            t.model = At(worldTextPos);
            t.height = 0.9f;
            t.color = Color(1.0f, 0.9f, 0.0f);
            v.texts.push_back(t);
        }
        return v;
    }

    UiDrawList Ui(bool latin, bool cyrillic) const {
        UiDrawList ui;
        ui.AddQuad(panel, Color(0.05f, 0.05f, 0.1f, 0.85f));
        TextLayoutOptions o;
        o.size = 44;
        if (latin)
            ui.AddText(*font, "Score 1234", {latinLine.x, latinLine.y}, o, Color::White());
        if (cyrillic)
            ui.AddText(*font, "Счёт: жизнь", {cyrLine.x, cyrLine.y}, o, Color::White());
        return ui;
    }

    // Every check the screenshot must pass, as messages for the ones that fail.
    std::vector<std::string> Check(const Image& img, const CameraView& cam) const {
        std::vector<std::string> fails;
        auto screen = [&](Vector3 w) {
            const Vector3 s = cam.WorldToScreenPoint(w, kW, kH);
            return Vector2(s.x, s.y);
        };
        const Rgb sky = MeanAt(img, {640, 8});
        if (!(sky.b > sky.r + 40 && sky.b > 150))
            fails.push_back("no blue sky at the top");
        const Rgb sphereC = MeanAt(img, screen({-3.5f, 1.0f, -2.5f}));
        if (!(sphereC.r > sphereC.g + 60 && sphereC.r > sphereC.b + 60))
            fails.push_back("red sphere missing");
        const Rgb coneC = MeanAt(img, screen({4.5f, 0.5f, -3.5f}));
        if (!(coneC.r > 120 && coneC.g > 50 && coneC.b < coneC.g - 30))
            fails.push_back("orange cone missing");
        // The tower throws its shadow to +x; the same ground to -x is in the sun.
        const Rgb shade = MeanAt(img, screen({2.2f, 0, 0}));
        const Rgb lit = MeanAt(img, screen({-2.2f, 0, 0}));
        if (!(shade.Luma() < lit.Luma() * 3 / 4))
            fails.push_back("no shadow next to the tower");
        if (!(lit.Luma() > 90))
            fails.push_back("ground not lit");
        // Faces of the tower turned to the sun and away from it differ (flat shading).
        const Rgb towerLit = MeanAt(img, screen({0, 2.5f, -0.5f}), 1);
        const Rgb towerTop = MeanAt(img, screen({0, 4.0f, 0.0f}), 1);
        if (std::abs(towerLit.Luma() - towerTop.Luma()) < 8)
            fails.push_back("tower faces not shaded differently");
        // Fire above the tower side: bright warm pixels near its emitter.
        const Vector2 f = screen(firePos + Vector3(0, 0.6f, 0));
        const int flames = CountInRect(img, {f.x - 30, f.y - 40, 60, 70}, [](Rgb c) {
            return c.r > 200 && c.g > 110 && c.r > c.b + 25;
        });
        if (flames < 30)
            fails.push_back("no flames (" + std::to_string(flames) + ")");
        // World text: many yellow pixels around its anchor.
        const Vector2 t = screen(worldTextPos);
        const int yellow = CountInRect(img, {t.x - 120, t.y - 30, 240, 60},
                                       [](Rgb c) { return c.r > 180 && c.g > 160 && c.b < 90; });
        if (yellow < 150)
            fails.push_back("world text missing");
        // UI text: white glyph pixels on the dark panel, for each line.
        auto whiteIn = [&](Vector2 topLeft) {
            return CountInRect(img, {topLeft.x, topLeft.y, 330, 52},
                               [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
        };
        if (whiteIn(latinLine) < 800)
            fails.push_back("Latin UI text missing");
        if (whiteIn(cyrLine) < 800)
            fails.push_back("Cyrillic UI text missing");
        const Rgb panelBg = MeanAt(img, {panel.x + 8, panel.YMax() - 8});
        const Rgb besidePanel = MeanAt(img, {panel.XMax() + 20, panel.YMax() - 8});
        if (!(panelBg.Luma() < besidePanel.Luma() / 3))
            fails.push_back("UI panel missing");
        return fails;
    }

    const Rect panel{20, 20, 380, 130};
    const Vector2 latinLine{36, 28};
    const Vector2 cyrLine{36, 86};
    const Vector3 firePos{-5.5f, 1.7f, 1.0f};
    const Vector3 worldTextPos{0, 5.2f, 0};
    std::shared_ptr<Font> font;
    MeshPtr ground, tower, sphere, cylinder, cone, capsule, rounded;
    MaterialPtr white;
    std::unique_ptr<ParticleEmitter> fire;
};

class RenderGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.visible = false;
        window_ = Window::Create(ws).release();
        if (window_)
            renderer_ = CreateGlRenderer(*window_).release();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) {
            if (std::getenv("DISPLAY"))
                FAIL() << "a display is set but no GL ES 3 context could be made";
            GTEST_SKIP() << "no display: run under xvfb-run";
        }
        ASSERT_NE(fixture_.font, nullptr);
    }

    Image Frame(const SceneView* view, const UiDrawList* ui, QualityLevel q = QualityLevel::High) {
        renderer_->SetQuality(q);
        renderer_->BeginFrame(kW, kH);
        if (view)
            renderer_->DrawScene(*view);
        if (ui)
            renderer_->DrawUi(*ui);
        renderer_->EndFrame();
        Image img;
        EXPECT_TRUE(renderer_->ReadPixels(img));
        EXPECT_EQ(img.width, kW);
        EXPECT_EQ(img.height, kH);
        return img;
    }

    static Window* window_;
    static Renderer* renderer_;
    Fixture fixture_;
};

Window* RenderGl::window_ = nullptr;
Renderer* RenderGl::renderer_ = nullptr;

// The driver an entry of the program cache names (its fourth field, after the magic, the
// layout version and the key).
std::string ProgramCacheDriverOf(const std::string& entry) {
    std::uint32_t size = 0;
    if (entry.size() < 24)
        return {};
    std::memcpy(&size, entry.data() + 20, sizeof size);
    return entry.substr(24, size);
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v)
        s += x + "; ";
    return s;
}

}  // namespace

TEST_F(RenderGl, SceneShowsSkyLitShadowedPrimitivesFireAndTextInBothScripts) {
    for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        SCOPED_TRACE(std::string(QualityName(q)));
        const SceneView view = fixture_.Scene(true, true);
        const UiDrawList ui = fixture_.Ui(true, true);
        const Image img = Frame(&view, &ui, q);
        ASSERT_TRUE(SavePng(img, OutPath("scene_" + std::string(QualityName(q)) + ".png")));
        const auto fails = fixture_.Check(img, view.camera);
        EXPECT_TRUE(fails.empty()) << Join(fails);
        EXPECT_EQ(renderer_->Stats().visibleItems, 7);
        EXPECT_GT(renderer_->Stats().shadowDrawCalls, 0);
    }
}

TEST_F(RenderGl, PixelChecksFailWhenNothingIsDrawnOrTextIsMissing) {
    const SceneView empty = fixture_.Scene(false, false);
    const Image nothing = Frame(&empty, nullptr);
    const auto noScene = fixture_.Check(nothing, empty.camera);
    EXPECT_GE(noScene.size(), 6u) << Join(noScene);

    const SceneView full = fixture_.Scene(true, false);
    const UiDrawList panelOnly = fixture_.Ui(false, false);
    const auto noText = fixture_.Check(Frame(&full, &panelOnly), full.camera);
    const std::vector<std::string> expected = {"world text missing", "Latin UI text missing",
                                               "Cyrillic UI text missing"};
    EXPECT_EQ(noText, expected);

    const UiDrawList latinOnly = fixture_.Ui(true, false);
    const SceneView withWorldText = fixture_.Scene(true, true);
    const auto noCyr = fixture_.Check(Frame(&withWorldText, &latinOnly), full.camera);
    EXPECT_EQ(noCyr, std::vector<std::string>{"Cyrillic UI text missing"});
}

TEST_F(RenderGl, CyrillicDrawsRealGlyphsNotReplacementBoxes) {
    auto mask = [&](const char* text) {
        UiDrawList ui;
        TextLayoutOptions o;
        o.size = 60;
        ui.AddText(*fixture_.font, text, {40, 40}, o, Color::White());
        SceneView v = fixture_.Scene(false, false);
        v.environment.skyTop = v.environment.skyHorizon = v.environment.skyBottom = Color::Black();
        v.environment.sunDisc = false;
        const Image img = Frame(&v, &ui);
        std::vector<bool> m(static_cast<std::size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                m[static_cast<std::size_t>(y * kW + x)] = img.At(x, y)[0] > 128;
        return std::pair{m, img};
    };
    const auto [word, wordImg] = mask("Жизнь");
    const auto [boxes, boxImg] =
        mask("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    SavePng(wordImg, OutPath("cyrillic_word.png"));
    std::size_t inter = 0, uni = 0, ink = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        inter += word[i] && boxes[i];
        uni += word[i] || boxes[i];
        ink += word[i];
    }
    EXPECT_GT(ink, 1500u);
    EXPECT_LT(static_cast<double>(inter) / static_cast<double>(uni), 0.5);
}

// Two single-sided walls: blue at z = -1 facing +Z, red at z = +1 facing -Z. From -Z the
// blue wall shows its back and must vanish (red shows); from +Z the red one does (blue
// shows). Wrong winding, culling or a mirrored view would swap the colours.
TEST_F(RenderGl, OnlyFacesTurnedToTheCameraAreDrawn) {
    MeshBuilder b;
    b.Quad({-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, Color(0, 0, 1));  // faces +Z
    b.Quad({-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, Color::Red());        // faces -Z
    auto walls = b.Build();
    ASSERT_LT(walls->Vertices()[0].normal.z * walls->Vertices()[6].normal.z, 0.0f);
    auto unlit = MakeMaterial(Color::White());
    unlit->unlit = true;
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        SceneView v;
        v.camera.position = {0, 0, 6 * side};
        v.camera.rotation = LookRotation({0, 0, -side});
        v.environment.fog = false;
        DrawItem d;
        d.mesh = walls.get();
        d.material = unlit.get();
        d.castShadows = false;
        v.items.push_back(d);
        const Image img = Frame(&v, nullptr, QualityLevel::Low);
        const Rgb c = MeanAt(img, {kW / 2.0f, kH / 2.0f});
        if (side < 0) {
            EXPECT_GT(c.r, 200);
            EXPECT_LT(c.b, 50);
        } else {
            EXPECT_GT(c.b, 200);
            EXPECT_LT(c.r, 50);
        }
    }
}

// Flat shading takes each face's normal from the mesh, carried to the world through the
// model's transform: a slanted quad stretched three times along y faces (0, 1, -3) / sqrt 10
// in the world, not where its object-space normal would point if simply transformed along
// (0, 3, -1) / sqrt 10. Seen from either side and mirrored, the face is lit as turned to
// the eye: by the sun shining along the view, then by the sky's light alone.
TEST_F(RenderGl, FlatLightingFollowsTheFaceUnderStretchAndMirrorFromEitherSide) {
    MeshBuilder b;
    b.Quad({-1, -1, -1}, {1, -1, -1}, {1, 1, 1}, {-1, 1, 1}, Color::White());
    auto slope = b.Build();
    auto material = MakeMaterial(Color::White());
    material->doubleSided = true;
    const float ny = 1.0f / std::sqrt(10.0f), nz = 3.0f / std::sqrt(10.0f);
    struct Case {
        const char* name;
        float side;     // the camera on -z (-1) or +z (+1)
        float mirror;   // the model's x scale
        bool sunLight;  // sun along the view, no ambient; else the sky's light alone
        float expected;
    };
    const Case cases[] = {
        {"front, sun", -1, 1, true, nz},
        {"behind, sun", 1, 1, true, nz},
        {"mirrored, sun", -1, -1, true, nz},
        {"front, sky", -1, 1, false, ny * 0.5f + 0.5f},
        {"behind, sky", 1, 1, false, -ny * 0.5f + 0.5f},
        {"mirrored behind, sky", 1, -1, false, -ny * 0.5f + 0.5f},
    };
    for (const QualityLevel level : {QualityLevel::Medium, QualityLevel::High})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(QualityName(level)) + " " + c.name);
            SceneView v;
            v.clear = ClearMode::SolidColor;
            v.background = Color::Black();
            v.camera.position = {0, 0, 6 * c.side};
            v.camera.rotation = LookRotation({0, 0, -c.side});
            v.environment.fog = false;
            v.hasSun = c.sunLight;
            v.sun.direction = {0, 0, -c.side};
            v.sun.color = Color::White();
            v.sun.intensity = 1.0f;
            v.sun.castShadows = false;
            v.environment.ambientSky = Color::White();
            v.environment.ambientGround = Color::Black();
            v.environment.ambientIntensity = c.sunLight ? 0.0f : 1.0f;
            DrawItem d;
            d.mesh = slope.get();
            d.material = material.get();
            d.castShadows = false;
            d.model = glm::scale(Matrix4(1), Vector3(c.mirror, 3, 1));
            v.items.push_back(d);
            const Image img = Frame(&v, nullptr, level);
            const Rgb px = MeanAt(img, {kW / 2.0f, kH / 2.0f});
            EXPECT_NEAR(px.g, 255.0f * c.expected, 4.0f);
        }
}

TEST_F(RenderGl, QualityLevelsSetAntiAliasing) {
    auto edgePixels = [&](QualityLevel q) {
        SceneView v;
        v.camera.position = {0, 0, -5};
        v.environment.skyTop = v.environment.skyHorizon = v.environment.skyBottom = Color::Black();
        v.environment.sunDisc = false;
        v.environment.fog = false;
        v.hasSun = false;
        auto unlit = MakeMaterial(Color::White());
        unlit->unlit = true;
        auto box = MakeBox({2, 2, 2});
        DrawItem d;
        d.mesh = box.get();
        d.material = unlit.get();
        d.model = glm::rotate(Matrix4(1), 0.5f, Vector3(0, 0, 1));
        v.items.push_back(d);
        const Image img = Frame(&v, nullptr, q);
        return CountInRect(img, {0, 0, kW, kH}, [](Rgb c) { return c.r > 30 && c.r < 225; });
    };
    // Low's own stretch softens edges too; drawn at full size its edges are hard.
    const QualitySettings shippedLow = GetQualitySettings(QualityLevel::Low);
    QualitySettings fullSizeLow = shippedLow;
    fullSizeLow.renderScale = 1.0f;
    SetQualitySettings(QualityLevel::Low, fullSizeLow);
    const int low = edgePixels(QualityLevel::Low);
    SetQualitySettings(QualityLevel::Low, shippedLow);
    EXPECT_EQ(renderer_->MsaaSamples(), 0);
    EXPECT_FALSE(renderer_->PostAntiAliasing());
    const int medium = edgePixels(QualityLevel::Medium);
    EXPECT_EQ(renderer_->MsaaSamples(), 0);
    EXPECT_TRUE(renderer_->PostAntiAliasing());
    const int high = edgePixels(QualityLevel::High);
    EXPECT_GE(renderer_->MsaaSamples(), 2);
    EXPECT_FALSE(renderer_->PostAntiAliasing());
    EXPECT_LT(low, 20);
    EXPECT_GT(medium, 300);
    EXPECT_GT(high, 300);
}

// Moving casters are drawn into the kept map over the settled ones and their texels put back
// the frame after: every frame matches one drawn over a fresh map, with no shadow left where
// a caster stood before and none cut short where it stands now. A caster too large for the
// patch atlas (the ground, here) goes over a full copy of the map instead.
TEST_F(RenderGl, MovingShadowsOverTheKeptMapMatchAFreshMapFrameByFrame) {
    auto scene = [&](int t, bool keep) {
        SceneView v = fixture_.Scene(true, false);
        for (DrawItem& d : v.items)
            d.stillFrames = keep ? 1000 : 0;
        const float s = static_cast<float>(t);
        v.items[2].model = Fixture::At({-3.5f + 2.5f * s, 0.8f, -2.0f + 0.5f * s});  // sphere
        v.items[2].stillFrames = 0;
        v.items[5].model = Fixture::At({5.5f - 3.0f * s, 0.9f, 1.5f});  // capsule
        v.items[5].stillFrames = 0;
        if (t == 3)
            v.items[0].stillFrames = 0;  // the ground moves this frame
        return v;
    };
    constexpr int kFrames = 5;
    std::vector<Image> kept;
    for (int t = 0; t < kFrames; ++t) {
        const SceneView v = scene(t, true);
        kept.push_back(Frame(&v, nullptr));
        const RenderStats& st = renderer_->Stats();
        EXPECT_EQ(st.settledShadowCasters, t == 3 ? 4 : 5) << t;
        if (t == 3) {
            EXPECT_EQ(st.shadowMapCopies, 1) << t;
            EXPECT_EQ(st.shadowPatches, 0) << t;
        } else {
            EXPECT_EQ(st.shadowMapCopies, 0) << t;
            EXPECT_EQ(st.shadowPatches, 2) << t;
        }
        if (t == 1 || t == 2) {
            EXPECT_EQ(st.settledShadowRedraws, 0) << t;
        }
    }
    for (int t = 0; t < kFrames; ++t) {
        const SceneView v = scene(t, false);
        const Image fresh = Frame(&v, nullptr);
        EXPECT_EQ(renderer_->Stats().settledShadowCasters, 0);
        EXPECT_TRUE(fresh.pixels == kept[static_cast<std::size_t>(t)].pixels) << "frame " << t;
    }
    // The movers' shadows show: frames with them elsewhere differ.
    EXPECT_FALSE(kept[0].pixels == kept[2].pixels);
}

// The full copy of the kept map lives only through frames that draw over it; it is not
// carried beside the kept map (two full-size maps) into frames that never touch it.
TEST_F(RenderGl, TheShadowMapCopyIsHeldOnlyInFramesThatDrawOverIt) {
    enum class Moving { All, None, Ground, Sphere };
    struct Step {
        Moving moving;
        int copies, mapsHeld;
    };
    const Step steps[] = {
        {Moving::All, 1, 1},     // nothing settled yet: every caster over a map of its own
        {Moving::None, 0, 1},    // all settle: the kept map is drawn, the copy goes
        {Moving::Ground, 1, 2},  // too large for the patches: over a copy
        {Moving::None, 0, 1},   {Moving::Ground, 1, 2}, {Moving::Sphere, 0, 1},  // fits the patches
        {Moving::All, 1, 1},  // nothing rests again: the kept map goes too    {Moving::None, 0, 1},
    };
    int t = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("frame " + std::to_string(t++));
        SceneView v = fixture_.Scene(true, false);
        for (DrawItem& d : v.items)
            d.stillFrames = step.moving == Moving::All ? 0 : 1000;
        if (step.moving == Moving::Ground)
            v.items[0].stillFrames = 0;
        if (step.moving == Moving::Sphere)
            v.items[2].stillFrames = 0;
        Frame(&v, nullptr, QualityLevel::High);
        EXPECT_EQ(renderer_->Stats().shadowMapCopies, step.copies);
        EXPECT_EQ(renderer_->Stats().shadowMapsHeld, step.mapsHeld);
    }
}

TEST_F(RenderGl, SceneIsDrawnAtTheRenderScaleOnlyWithoutAntiAliasing) {
    SceneView v;
    v.camera.position = {0, 0, -5};
    v.hasSun = false;
    const QualitySettings shipped = GetQualitySettings(QualityLevel::Low);
    struct Case {
        QualityLevel level;
        float scale;
        int width, height;
        int sceneWidth, sceneHeight;
    };
    const Case cases[] = {
        {QualityLevel::Low, 0.75f, 1280, 720, 960, 540},
        {QualityLevel::Low, 0.75f, 1001, 603, 751, 452},  // rounded, not truncated
        {QualityLevel::Low, 0.5f, 640, 360, 320, 180},
        {QualityLevel::Low, 0.2f, 640, 360, 320, 180},  // clamped to half
        {QualityLevel::Low, 1.0f, 640, 360, 640, 360},
        {QualityLevel::Medium, 0.75f, 1280, 720, 1280, 720},  // FXAA reads the full picture
        {QualityLevel::High, 0.75f, 1280, 720, 1280, 720},    // MSAA draws at full size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(QualityName(c.level)) + " " + std::to_string(c.scale) + " " +
                     std::to_string(c.width));
        const QualitySettings before = GetQualitySettings(c.level);
        QualitySettings q = before;
        q.renderScale = c.scale;
        SetQualitySettings(c.level, q);
        renderer_->SetQuality(c.level);
        renderer_->BeginFrame(c.width, c.height);
        renderer_->DrawScene(v);
        renderer_->EndFrame();
        SetQualitySettings(c.level, before);
        EXPECT_EQ(renderer_->SceneWidth(), c.sceneWidth);
        EXPECT_EQ(renderer_->SceneHeight(), c.sceneHeight);
        Image img;
        ASSERT_TRUE(renderer_->ReadPixels(img));
        EXPECT_EQ(img.width, c.width);  // the output keeps its size
        EXPECT_EQ(img.height, c.height);
    }
    // The shipped Low draws at half the size (640x360 of 1280x720): each scene texel
    // stretches over exactly two by two output pixels, with no uneven rows or columns.
    EXPECT_FLOAT_EQ(shipped.renderScale, 0.5f);
}

TEST_F(RenderGl, LowSendsABigSceneInPiecesAndDrawsTheSamePicture) {
    // Overlapping lit spheres of about 4,000 triangles each, one batch apiece, under a sun
    // with shadows: pieces end between batches, depth and shadows must carry across.
    SceneView v;
    v.camera.position = {0, 1, -9};
    v.camera.rotation = LookRotation({0, -0.1f, 1});
    v.hasSun = true;
    v.sun.direction = Normalized(Vector3(0.3f, -1, 0.4f));
    const MeshPtr ball = MakeSphere(1.3f, 64, 32);
    ASSERT_GT(ball->TriangleCount(), 3000u);
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 6; ++i) {
        materials.push_back(MakeMaterial(Color(0.2f + 0.13f * static_cast<float>(i), 0.5f, 0.8f)));
        DrawItem d;
        d.mesh = ball.get();
        d.material = materials.back().get();
        d.model = glm::translate(
            Matrix4(1), Vector3(-3.0f + 1.2f * static_cast<float>(i), static_cast<float>(i % 2),
                                0.6f * static_cast<float>(i)));
        v.items.push_back(d);
    }
    const QualitySettings shipped = GetQualitySettings(QualityLevel::Low);
    ASSERT_GT(shipped.flushTriangles, 0);
    const Image pieces = Frame(&v, nullptr, QualityLevel::Low);
    const int flushes = renderer_->Stats().sceneFlushes;
    QualitySettings whole = shipped;
    whole.flushTriangles = 0;
    SetQualitySettings(QualityLevel::Low, whole);
    const Image inOne = Frame(&v, nullptr, QualityLevel::Low);
    const int wholeFlushes = renderer_->Stats().sceneFlushes;
    SetQualitySettings(QualityLevel::Low, shipped);
    Frame(&v, nullptr, QualityLevel::Medium);
    EXPECT_EQ(renderer_->Stats().sceneFlushes, 0);  // Medium sends its scene in one piece
    EXPECT_GE(flushes, 2);
    EXPECT_EQ(wholeFlushes, 0);
    ASSERT_EQ(pieces.pixels.size(), inOne.pixels.size());
    EXPECT_TRUE(pieces.pixels == inOne.pixels);
    EXPECT_GT(MeanAt(pieces, {kW / 2.0f, kH / 2.0f}).b, 60);  // the balls are there
}

TEST_F(RenderGl, DepthFogIsEvenAcrossAWallFacingTheViewAndDistanceFogIsNot) {
    // A black wall square to the view 9.5 m ahead, fogged towards white over 0 to 40 m
    // (times the level's draw distance): by depth every pixel is as far; by distance the
    // screen's edge is 1.43 times as far as its middle.
    SceneView v;
    v.clear = ClearMode::SolidColor;
    v.background = Color::Black();
    v.hasSun = false;
    v.environment.fog = true;
    v.environment.fogColor = Color::White();
    v.environment.fogStart = 0.0f;
    v.environment.fogEnd = 40.0f;
    auto black = MakeMaterial(Color::Black());
    black->unlit = true;
    auto wall = MakeBox({200, 200, 1});
    DrawItem d;
    d.mesh = wall.get();
    d.material = black.get();
    d.model = glm::translate(Matrix4(1), Vector3(0, 0, 10));
    v.items.push_back(d);
    struct Case {
        QualityLevel level;
        bool depthFog;
    };
    for (const Case c : {Case{QualityLevel::Low, true}, Case{QualityLevel::Low, false},
                         Case{QualityLevel::Medium, false}}) {
        SCOPED_TRACE(std::string(QualityName(c.level)) +
                     (c.depthFog ? " by depth" : " by distance"));
        const QualitySettings before = GetQualitySettings(c.level);
        QualitySettings q = before;
        q.depthFog = c.depthFog;
        SetQualitySettings(c.level, q);
        const Image img = Frame(&v, nullptr, c.level);
        SetQualitySettings(c.level, before);
        const float range = 40.0f * q.drawDistanceScale;
        const auto middle = static_cast<float>(MeanAt(img, {kW / 2.0f, kH / 2.0f}).g);
        const auto edge = static_cast<float>(MeanAt(img, {12, kH / 2.0f}).g);
        EXPECT_NEAR(middle, 255.0f * 9.5f / range, 4.0f);
        if (c.depthFog)
            EXPECT_NEAR(edge, middle, 3.0f);
        else
            EXPECT_NEAR(edge, std::min(255.0f, 255.0f * 9.5f * 1.43f / range), 5.0f);
    }
    EXPECT_TRUE(GetQualitySettings(QualityLevel::Low).depthFog);
    EXPECT_FALSE(GetQualitySettings(QualityLevel::Medium).depthFog);
    EXPECT_FALSE(GetQualitySettings(QualityLevel::High).depthFog);
}

TEST_F(RenderGl, NoStaleSceneWhereAFrameDrawsNoCamera) {
    // A full frame of sky and ground first, so each target holds a picture; then frames that
    // draw nothing there must show black, whatever the level's targets (stretched, FXAA,
    // multisampled).
    const SceneView full = fixture_.Scene(true, false);
    SceneView left = full;
    left.viewport = {0, 0, 0.5f, 1};
    UiDrawList ui;
    ui.AddQuad({900, 100, 200, 150}, Color(0.1f, 0.9f, 0.2f));
    auto lit = [](Rgb c) { return c.r > 12 || c.g > 12 || c.b > 12; };
    for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        SCOPED_TRACE(std::string(QualityName(q)));
        const Image before = Frame(&full, nullptr, q);
        ASSERT_GT(CountInRect(before, {kW / 2.0f, 0, kW / 2.0f, kH}, lit), kW * kH / 4);
        // No camera: only the UI panel shows.
        const Image uiOnly = Frame(nullptr, &ui, q);
        EXPECT_EQ(CountInRect(uiOnly, {0, 0, kW, kH}, lit), 200 * 150);
        // A camera on the left half: the right half stays black.
        const Image half = Frame(&left, nullptr, q);
        EXPECT_GT(CountInRect(half, {0, 0, kW / 2.0f - 4, kH}, lit), kW * kH / 4);
        EXPECT_EQ(CountInRect(half, {kW / 2.0f + 4, 0, kW / 2.0f - 4, kH}, lit), 0);
    }
}

TEST_F(RenderGl, UiMixesTexturedAndPlainShapesInAnyOrder) {
    UiDrawList ui;
    TextLayoutOptions o;
    o.size = 44;
    ui.AddText(*fixture_.font, "Score 1234", {36, 28}, o, Color::White());
    ui.AddQuad({500, 300, 100, 80}, Color(0.1f, 0.9f, 0.2f));
    ui.AddText(*fixture_.font, "Score 1234", {36, 400}, o, Color::White());
    ui.AddQuad({700, 300, 100, 80}, Color(0.9f, 0.2f, 0.1f, 0.5f));
    const Image img = Frame(nullptr, &ui, QualityLevel::Medium);
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(CountInRect(img, {36, 28, 330, 52}, white), 800);
    EXPECT_GT(CountInRect(img, {36, 400, 330, 52}, white), 800);
    const Rgb green = MeanAt(img, {550, 340});
    EXPECT_NEAR(green.r, 26, 3);
    EXPECT_NEAR(green.g, 230, 3);
    EXPECT_NEAR(green.b, 51, 3);
    // Half-transparent red over black.
    const Rgb red = MeanAt(img, {750, 340});
    EXPECT_NEAR(red.r, 115, 4);
    EXPECT_NEAR(red.g, 26, 4);
    EXPECT_LT(red.b, 20);
}

TEST_F(RenderGl, RenderScaleDrawsTheSceneSmallerInPlaceAndKeepsTheUiSharp) {
    // A white square in the middle of a black screen, in the left half of the screen only,
    // and a UI panel with hard edges drawn over it.
    SceneView v;
    v.camera.position = {0, 0, -5};
    v.viewport = {0, 0, 0.5f, 1};
    v.clear = ClearMode::SolidColor;
    v.background = Color::Black();
    v.environment.fog = false;
    v.hasSun = false;
    auto unlit = MakeMaterial(Color::White());
    unlit->unlit = true;
    auto box = MakeBox({2, 2, 2});
    DrawItem d;
    d.mesh = box.get();
    d.material = unlit.get();
    d.model = Matrix4(1);
    v.items.push_back(d);
    UiDrawList ui;
    ui.AddQuad({900, 100, 200, 150}, Color(0.1f, 0.9f, 0.2f));

    const QualitySettings shipped = GetQualitySettings(QualityLevel::Low);
    auto frameAt = [&](float scale) {
        QualitySettings q = shipped;
        q.renderScale = scale;
        SetQualitySettings(QualityLevel::Low, q);
        return Frame(&v, &ui, QualityLevel::Low);
    };
    const Image full = frameAt(1.0f);
    const Image half = frameAt(0.5f);
    SetQualitySettings(QualityLevel::Low, shipped);
    ASSERT_TRUE(SavePng(half, OutPath("render_scale_half.png")));

    auto grey = [](Rgb c) { return c.r > 30 && c.r < 225; };
    const Rect leftHalf{0, 0, kW / 2.0f, kH};
    // The square stays where it was (its middle white, the corners of its half black) ...
    for (const Image* img : {&full, &half}) {
        EXPECT_GT(MeanAt(*img, {kW / 4.0f, kH / 2.0f}).r, 220);
        EXPECT_LT(MeanAt(*img, {20, 20}).r, 30);
        EXPECT_LT(MeanAt(*img, {kW / 2.0f - 20, kH - 20.0f}).r, 30);
        // ... nothing leaks into the right half ...
        EXPECT_EQ(CountInRect(*img, {kW / 2.0f + 2, 300, kW / 2.0f - 2, 400},
                              [](Rgb c) { return c.r > 30; }),
                  0);
        // ... and the UI panel keeps hard edges: only its own green and the black around.
        EXPECT_EQ(
            CountInRect(*img, {880, 80, 240, 190}, [](Rgb c) { return c.g > 30 && c.g < 200; }), 0);
    }
    // Stretched, the square's edges are soft; at full size they are hard.
    EXPECT_LT(CountInRect(full, leftHalf, grey), 20);
    EXPECT_GT(CountInRect(half, leftHalf, grey), 100);
    EXPECT_FALSE(renderer_->PostAntiAliasing());
}

TEST_F(RenderGl, DestroyedMeshesAndTexturesAreReleasedWithoutDisturbingLaterFrames) {
    SceneView v = fixture_.Scene(true, false);
    {
        auto temp = MakeSphere(1.0f, 12, 8, Color::Green());
        auto tex = Texture::Solid(Color::Green());
        auto mat = MakeMaterial(Color::White());
        mat->texture = tex;
        DrawItem d;
        d.mesh = temp.get();
        d.material = mat.get();
        d.model = Fixture::At({0, 6, 0});
        v.items.push_back(d);
        Frame(&v, nullptr);
        v.items.pop_back();
    }
    const Image img = Frame(&v, nullptr);
    const auto fails = fixture_.Check(img, v.camera);
    // Only the missing text checks fail; the rest of the scene is intact.
    EXPECT_EQ(fails.size(), 4u) << Join(fails);
}

// The desktop GL 3.3 core path (same shaders behind another version line) draws the same
// scene and passes the same checks.
TEST(RenderGlCore, DesktopGlContextRendersTheSameScene) {
    WindowSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.visible = false;
    ws.preferDesktopGl = true;
    auto window = Window::Create(ws);
    std::unique_ptr<Renderer> r;
    if (window)
        r = CreateGlRenderer(*window);
    if (!r) {
        if (std::getenv("DISPLAY"))
            FAIL() << "a display is set but no GL context could be made";
        GTEST_SKIP() << "no display: run under xvfb-run";
    }
    EXPECT_FALSE(window->IsGles());
    Fixture f;
    const SceneView view = f.Scene(true, true);
    const UiDrawList ui = f.Ui(true, true);
    r->SetQuality(QualityLevel::Medium);
    r->BeginFrame(kW, kH);
    r->DrawScene(view);
    r->DrawUi(ui);
    r->EndFrame();
    Image img;
    ASSERT_TRUE(r->ReadPixels(img));
    SavePng(img, OutPath("scene_desktop_gl.png"));
    const auto fails = f.Check(img, view.camera);
    EXPECT_TRUE(fails.empty()) << Join(fails);
}

// A texture drawn far smaller than its size reads from its small mipmap levels: a
// one-texel checker of red and blue then shows as their mean. Missing or broken levels leave
// the texture incomplete, which samples as black.
TEST_F(RenderGl, ShrunkenMipmappedTextureShowsTheMeanOfItsTexels) {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> px;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool red = (x + y) % 2 == 0;
            px.insert(px.end(), {static_cast<std::uint8_t>(red ? 255 : 0), 0,
                                 static_cast<std::uint8_t>(red ? 0 : 255), 255});
        }
    const Texture checker(kSide, kSide, px, TextureFilter::Linear, TextureWrap::Clamp, true);
    UiDrawList ui;
    ui.AddQuad(Rect(100, 100, 8, 8), Color::White(), &checker);
    ui.AddQuad(Rect(200, 100, 16, 16), Color::White(), &checker);
    const Image img = Frame(nullptr, &ui, QualityLevel::Medium);
    for (const Vector2 centre : {Vector2(104, 104), Vector2(208, 108)}) {
        const Rgb c = MeanAt(img, centre, 2);
        EXPECT_NEAR(c.r, 128, 16) << centre.x;
        EXPECT_LE(c.g, 8) << centre.x;
        EXPECT_NEAR(c.b, 128, 16) << centre.x;
    }
}

// Programs read back from the binary cache draw exactly what compiled ones draw; entries the
// driver refuses or that are damaged fall back to compiling, with a log line, and still draw
// the same picture.
TEST(RenderGlProgramCache, CachedProgramsDrawTheSameAsCompiledOnes) {
    const char* base = std::getenv("SNOUT_TEST_TMP");
    const std::filesystem::path data =
        std::filesystem::path(base ? base : "/tmp/snout-render-tests") / "programcache-gl";
    std::filesystem::remove_all(data);
    Paths::SetDataDirOverride(data.string());
    struct Restore {
        ~Restore() { Paths::SetDataDirOverride(""); }
    } restore;

    WindowSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.visible = false;
    auto window = Window::Create(ws);
    if (!window) {
        if (std::getenv("DISPLAY"))
            FAIL() << "a display is set but no GL context could be made";
        GTEST_SKIP() << "no display: run under xvfb-run";
    }
    Fixture f;
    const SceneView view = f.Scene(true, true);
    const UiDrawList ui = f.Ui(true, true);
    // One renderer from start to picture, with the log of its set-up.
    auto draw = [&](std::vector<std::string>& lines) {
        LogCapture log;
        auto r = CreateGlRenderer(*window);
        EXPECT_NE(r, nullptr);
        Image img;
        if (!r)
            return img;
        r->SetQuality(QualityLevel::Medium);
        r->KeepNextFrame();
        r->BeginFrame(kW, kH);
        r->DrawScene(view);
        r->DrawUi(ui);
        r->EndFrame();
        EXPECT_TRUE(r->ReadPixels(img));
        for (const auto& [level, line] : log.Lines())
            lines.push_back(line);
        return img;
    };
    auto logged = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    const std::filesystem::path folder = data / "programcache";
    auto entries = [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            files.push_back(e.path());
        return files;
    };

    std::vector<std::string> first, second, damaged, refused;
    const Image compiled = draw(first);
    ASSERT_TRUE(logged(first, "0 programs from the cache, 10 compiled")) << Join(first);
    // The lit variants the scene needed beyond the set-up's are stored too.
    ASSERT_GT(entries().size(), 10u);
    EXPECT_TRUE(f.Check(compiled, view.camera).empty()) << Join(f.Check(compiled, view.camera));

    const Image cached = draw(second);
    EXPECT_TRUE(logged(second, "10 programs from the cache, 0 compiled")) << Join(second);
    ASSERT_EQ(cached.pixels.size(), compiled.pixels.size());
    EXPECT_TRUE(cached.pixels == compiled.pixels);

    // Every entry cut in half: each is damaged, compiled again and rewritten.
    for (const auto& p : entries())
        std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
    const Image afterDamage = draw(damaged);
    EXPECT_TRUE(logged(damaged, "0 programs from the cache, 10 compiled")) << Join(damaged);
    EXPECT_TRUE(logged(damaged, "is damaged"));
    EXPECT_TRUE(afterDamage.pixels == compiled.pixels);

    // Well-formed entries whose payload the driver cannot take: the driver refuses them.
    for (const auto& p : entries()) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(p.string(), bytes));
        const std::uint64_t key = std::stoull(p.stem().string(), nullptr, 16);
        ProgramBinary junk;
        ASSERT_EQ(ProgramCache::Decode(bytes, key, ProgramCacheDriverOf(bytes), junk),
                  ProgramCache::Lookup::Hit);
        for (char& c : junk.bytes)
            c = static_cast<char>(c ^ 0x5a);
        WriteRaw(p.string(), ProgramCache::Encode(key, ProgramCacheDriverOf(bytes), junk));
    }
    const Image afterRefusal = draw(refused);
    EXPECT_TRUE(logged(refused, "refused cached program")) << Join(refused);
    EXPECT_TRUE(logged(refused, "0 programs from the cache, 10 compiled")) << Join(refused);
    EXPECT_TRUE(afterRefusal.pixels == compiled.pixels);
}

// Frames drawn straight into a shown window (Medium's anti-aliased copy, High's multisampled
// resolve) hold the very picture a kept frame, drawn through the output target, holds.
TEST(RenderGlShownWindow, FramesDrawnStraightIntoTheWindowMatchKeptOnes) {
    WindowSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.visible = true;
    auto window = Window::Create(ws);
    if (!window) {
        if (std::getenv("DISPLAY"))
            FAIL() << "a display is set but no GL context could be made";
        GTEST_SKIP() << "no display: run under xvfb-run";
    }
    if (window->FramebufferWidth() != kW || window->FramebufferHeight() != kH)
        GTEST_SKIP() << "the display cannot show the whole window";
    auto r = CreateGlRenderer(*window);
    ASSERT_NE(r, nullptr);
    Fixture f;
    const SceneView view = f.Scene(true, true);
    const UiDrawList ui = f.Ui(true, true);
    for (QualityLevel q : {QualityLevel::Medium, QualityLevel::High}) {
        SCOPED_TRACE(std::string(QualityName(q)));
        r->SetQuality(q);
        auto draw = [&] {
            r->BeginFrame(kW, kH);
            r->DrawScene(view);
            r->DrawUi(ui);
        };
        r->KeepNextFrame();
        draw();
        r->EndFrame();
        Image kept;
        ASSERT_TRUE(r->ReadPixels(kept));
        // Nothing of the kept frame's copy may stay in the window for the check to find.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        // What the window is about to present, rows from the bottom.
        std::vector<std::uint8_t> shown(static_cast<std::size_t>(kW) * kH * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
        r->EndFrame();
        Image none;
        EXPECT_FALSE(r->ReadPixels(none)) << "the frame went through the output target";
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* s =
                    &shown[static_cast<std::size_t>(((kH - 1 - y) * kW + x) * 4)];
                const std::uint8_t* k = kept.At(x, y);
                differing += s[0] != k[0] || s[1] != k[1] || s[2] != k[2];
            }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(f.Check(kept, view.camera).empty()) << Join(f.Check(kept, view.camera));
    }
}

namespace {

// A hidden window for a test of its own, or nullptr when the test is skipped.
std::unique_ptr<Window> HiddenWindow() {
    WindowSettings ws;
    ws.width = kW;
    ws.height = kH;
    ws.visible = false;
    return Window::Create(ws);
}

}  // namespace

// The stand-in frames drawn ahead of the first one leave nothing behind: the first real frame
// of a renderer that warmed up (the UI only, or the world too) is the picture, and has the
// counts, of one that did not.
TEST(RenderGlWarmUp, FirstFrameAfterTheWarmUpIsThePictureWithout) {
    auto window = HiddenWindow();
    if (!window) {
        if (std::getenv("DISPLAY"))
            FAIL() << "a display is set but no GL context could be made";
        GTEST_SKIP() << "no display: run under xvfb-run";
    }
    Fixture f;
    const SceneView view = f.Scene(true, true);
    const UiDrawList ui = f.Ui(true, true);
    for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        SCOPED_TRACE(std::string(QualityName(q)));
        enum class Warm { None, UiOnly, World };
        auto firstFrame = [&](Warm warm, RenderStats& stats) {
            auto r = CreateGlRenderer(*window);
            Image img;
            EXPECT_NE(r, nullptr);
            if (!r)
                return img;
            r->SetQuality(q);
            if (warm != Warm::None) {
                r->StartWarmUp(kW, kH);
                r->ContinueWarmUp(warm == Warm::World);
            }
            r->KeepNextFrame();
            r->BeginFrame(kW, kH);
            r->DrawScene(view);
            r->DrawUi(ui);
            r->EndFrame();
            EXPECT_TRUE(r->ReadPixels(img));
            stats = r->Stats();
            return img;
        };
        RenderStats cold;
        const Image without = firstFrame(Warm::None, cold);
        for (Warm warm : {Warm::UiOnly, Warm::World}) {
            SCOPED_TRACE(warm == Warm::World ? "world" : "UI only");
            RenderStats warmed;
            const Image with = firstFrame(warm, warmed);
            ASSERT_EQ(with.pixels.size(), without.pixels.size());
            EXPECT_TRUE(with.pixels == without.pixels);
            EXPECT_TRUE(f.Check(with, view.camera).empty()) << Join(f.Check(with, view.camera));
            EXPECT_EQ(warmed.visibleItems, cold.visibleItems);
            EXPECT_EQ(warmed.drawCalls, cold.drawCalls);
            EXPECT_EQ(warmed.shadowDrawCalls, cold.shadowDrawCalls);
        }
    }
    // Started and never followed by a frame, decided or not: the renderer still goes down
    // cleanly (a world asked for is drawn first).
    for (int decided : {0, 1}) {
        auto r = CreateGlRenderer(*window);
        ASSERT_NE(r, nullptr);
        r->StartWarmUp(kW, kH);
        if (decided)
            r->ContinueWarmUp(true);
        r.reset();
    }
}

// At set-up the renderer clears its program cache of entries no program of this build uses
// (another game version's) and keeps every entry it wrote itself, whatever the quality.
TEST(RenderGlProgramCache, SetUpPrunesOtherBuildsEntriesAndKeepsItsOwn) {
    const char* base = std::getenv("SNOUT_TEST_TMP");
    const std::filesystem::path data =
        std::filesystem::path(base ? base : "/tmp/snout-render-tests") / "programcache-prune";
    std::filesystem::remove_all(data);
    Paths::SetDataDirOverride(data.string());
    struct Restore {
        ~Restore() { Paths::SetDataDirOverride(""); }
    } restore;
    auto window = HiddenWindow();
    if (!window) {
        if (std::getenv("DISPLAY"))
            FAIL() << "a display is set but no GL context could be made";
        GTEST_SKIP() << "no display: run under xvfb-run";
    }
    Fixture f;
    const SceneView view = f.Scene(true, true);
    const UiDrawList ui = f.Ui(true, true);
    const std::filesystem::path folder = data / "programcache";
    auto names = [&] {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            out.insert(e.path().filename().string());
        return out;
    };
    {
        auto r = CreateGlRenderer(*window);
        ASSERT_NE(r, nullptr);
        for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
            r->SetQuality(q);
            r->BeginFrame(kW, kH);
            r->DrawScene(view);
            r->DrawUi(ui);
            r->EndFrame();
        }
    }
    const std::set<std::string> own = names();
    ASSERT_GT(own.size(), 9u);
    // An entry another version of the game wrote: the same driver, a key nothing builds now.
    const std::string someEntry = (folder / *own.begin()).string();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(someEntry, bytes));
    const std::uint64_t oldKey = ProgramCache::KeyFor("#version 300 es\n", "old vs", "old fs");
    ProgramBinary binary;
    ASSERT_EQ(ProgramCache::Decode(bytes, std::stoull(own.begin()->substr(0, 16), nullptr, 16),
                                   ProgramCacheDriverOf(bytes), binary),
              ProgramCache::Lookup::Hit);
    const ProgramCache writer(folder.string(), ProgramCacheDriverOf(bytes));
    ASSERT_TRUE(writer.Store(oldKey, binary));
    ASSERT_EQ(names().size(), own.size() + 1);

    LogCapture log;
    CreateGlRenderer(*window).reset();  // the pruning is done when the renderer is gone
    EXPECT_EQ(names(), own);
    bool logged = false;
    for (const auto& [level, line] : log.Lines())
        logged = logged || line.find("removed 1 entry") != std::string::npos;
    EXPECT_TRUE(logged);
}
