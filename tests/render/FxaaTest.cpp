// Medium's post-process anti-aliasing on GL (under xvfb-run with Mesa llvmpipe): the picture
// it presents must be the anti-aliasing worked out on the CPU over the same scene drawn without
// it, pixel for pixel, wherever the driver lets it take quad neighbours from derivatives or
// not; and the probe that decides between its two forms must tell per-pixel derivatives from
// shared ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/QuadProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

constexpr int kW = 1280, kH = 720;

struct Rgb {
    float r, g, b;
};

Rgb At(const Image& img, int x, int y) {
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const std::uint8_t* p = img.At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

// The anti-aliasing as the renderer means it, in plain arithmetic: green stands in for luma;
// a pixel that stands out from its four neighbours (clamped at the border) is blended with the
// neighbour across the steeper edge by how much it stands out; below a contrast of 0.05 it is
// left alone. Rows count from the top here, so "up" is y - 1.
Rgb ReferenceAt(const Image& img, int x, int y) {
    const Rgb m = At(img, x, y), n = At(img, x, y - 1), s = At(img, x, y + 1),
              e = At(img, x + 1, y), w = At(img, x - 1, y);
    const float lo = std::min({m.g, n.g, s.g, e.g, w.g});
    const float range = std::max({m.g, n.g, s.g, e.g, w.g}) - lo;
    if (range < 0.05f)
        return m;
    float sub = std::abs(0.25f * (n.g + s.g + e.g + w.g) - m.g) / range;
    sub = sub * sub * (3.0f - 2.0f * sub);
    const float amount = sub * sub * 0.5f;
    const bool acrossY = std::abs(n.g + s.g - 2.0f * m.g) >= std::abs(e.g + w.g - 2.0f * m.g);
    const Rgb& ns = std::abs(n.g - m.g) >= std::abs(s.g - m.g) ? n : s;
    const Rgb& ew = std::abs(e.g - m.g) >= std::abs(w.g - m.g) ? e : w;
    const Rgb& to = acrossY ? ns : ew;
    return {m.r + (to.r - m.r) * amount, m.g + (to.g - m.g) * amount, m.b + (to.b - m.b) * amount};
}

bool Flat(const Image& img, int x, int y) {
    const std::uint8_t* m = img.At(x, y);
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* q =
            img.At(std::clamp(nx[i], 0, img.width - 1), std::clamp(ny[i], 0, img.height - 1));
        if (q[0] != m[0] || q[1] != m[1] || q[2] != m[2])
            return false;
    }
    return true;
}

class FxaaGl : public ::testing::Test {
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
    }

    Image Frame(const SceneView& view, QualityLevel q) {
        renderer_->SetQuality(q);
        renderer_->BeginFrame(kW, kH);
        renderer_->DrawScene(view);
        renderer_->EndFrame();
        Image img;
        EXPECT_TRUE(renderer_->ReadPixels(img));
        return img;
    }

    static Window* window_;
    static Renderer* renderer_;
};

Window* FxaaGl::window_ = nullptr;
Renderer* FxaaGl::renderer_ = nullptr;

TEST_F(FxaaGl, MediumPresentsTheAntiAliasingOfTheSceneDrawnWithout) {
    // Unlit shapes of several colours on black, edges at many angles, one cut by the border.
    SceneView v;
    v.camera.position = {0, 0, -9};
    v.environment.skyTop = v.environment.skyHorizon = v.environment.skyBottom = Color::Black();
    v.environment.sunDisc = false;
    v.environment.fog = false;
    v.hasSun = false;
    const MeshPtr box = MakeBox({2, 2, 2});
    const MeshPtr sphere = MakeSphere(1.2f, 20, 12);
    const MeshPtr cone = MakeCone(1.0f, 2.2f, 9);
    std::vector<MaterialPtr> materials;
    auto add = [&](const MeshPtr& mesh, Color c, Vector3 at, float roll) {
        MaterialPtr m = MakeMaterial(c);
        m->unlit = true;
        materials.push_back(m);
        DrawItem d;
        d.mesh = mesh.get();
        d.material = m.get();
        d.model = glm::rotate(glm::translate(Matrix4(1), at), roll, Vector3(0, 0, 1));
        v.items.push_back(d);
    };
    add(box, Color(0.95f, 0.95f, 0.9f), {0, 0, 0}, 0.5f);
    add(sphere, Color(0.9f, 0.2f, 0.15f), {-4, 1.2f, 0}, 0);
    add(cone, Color(0.2f, 0.5f, 0.95f), {4, -1, 0}, -0.3f);
    add(box, Color(0.3f, 0.8f, 0.3f), {-8.2f, -3.6f, 0}, 0.2f);  // runs off the left edge

    // The same frame without anti-aliasing: Low drawn at full size.
    const QualitySettings shippedLow = GetQualitySettings(QualityLevel::Low);
    QualitySettings fullSizeLow = shippedLow;
    fullSizeLow.renderScale = 1.0f;
    SetQualitySettings(QualityLevel::Low, fullSizeLow);
    const Image plain = Frame(v, QualityLevel::Low);
    SetQualitySettings(QualityLevel::Low, shippedLow);
    ASSERT_FALSE(renderer_->PostAntiAliasing());
    const Image smoothed = Frame(v, QualityLevel::Medium);
    ASSERT_TRUE(renderer_->PostAntiAliasing());
    ASSERT_EQ(plain.width, kW);
    ASSERT_EQ(smoothed.width, kW);

    int changed = 0, mismatched = 0, flatTouched = 0, flat = 0, borderChanged = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb want = ReferenceAt(plain, x, y);
            const std::uint8_t* got = smoothed.At(x, y);
            const std::uint8_t* before = plain.At(x, y);
            const bool differs = got[0] != before[0] || got[1] != before[1] || got[2] != before[2];
            changed += differs;
            borderChanged += differs && (x == 0 || y == 0 || x == kW - 1 || y == kH - 1);
            const float err =
                std::max({std::abs(got[0] - want.r * 255.0f), std::abs(got[1] - want.g * 255.0f),
                          std::abs(got[2] - want.b * 255.0f)});
            mismatched += err > 2.0f;
            if (Flat(plain, x, y)) {
                ++flat;
                flatTouched += differs;
            }
        }
    // It smooths: thousands of edge pixels blended, some of them on the picture's border.
    EXPECT_GT(changed, 1500);
    EXPECT_GT(borderChanged, 0);
    // Exactly as worked out above (a pixel whose two candidate neighbours tie may pick the
    // other one).
    EXPECT_LT(mismatched, changed / 100 + 1) << "of " << changed << " changed pixels";
    // Flat colour passes untouched.
    EXPECT_GT(flat, kW * kH / 2);
    EXPECT_EQ(flatTouched, 0);
}

// What a driver draws with the probe over QuadProbe::Picture() when its derivative of a value
// at (x, y) in x is `dx(red, x, y)` and in y `dy(red, x, y)`: the probe adds it to the pixel's
// own red with the sign that the pixel's column (row) parity gives, as the FXAA does.
using Red = std::function<int(int, int)>;
using Derivative = std::function<int(const Red&, int, int)>;

std::vector<std::uint8_t> Drawn(const Derivative& dx, const Derivative& dy) {
    const std::vector<std::uint8_t> picture = QuadProbe::Picture();
    const int n = QuadProbe::kSize;
    const Red red = [&](int x, int y) {
        x = std::clamp(x, 0, n - 1);
        y = std::clamp(y, 0, n - 1);
        return static_cast<int>(picture[static_cast<std::size_t>((y * n + x) * 4)]);
    };
    auto unorm = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    std::vector<std::uint8_t> out(picture.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int sx = (x & 1) ? -1 : 1, sy = (y & 1) ? -1 : 1;
            std::uint8_t* p = &out[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = unorm(red(x, y) + sx * dx(red, x, y));
            p[1] = unorm(red(x, y) + sy * dy(red, x, y));
            p[2] = unorm(red(x, y));
            p[3] = 255;
        }
    return out;
}

TEST(FxaaQuadProbe, TellsPerPixelDerivativesFromSharedOnes) {
    const std::vector<std::uint8_t> picture = QuadProbe::Picture();
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(QuadProbe::kSize * QuadProbe::kSize * 4));
    // Per pixel: each row (column) of a quad steps on its own.
    const Derivative fineX = [](const Red& r, int x, int y) { return r(x | 1, y) - r(x & ~1, y); };
    const Derivative fineY = [](const Red& r, int x, int y) { return r(x, y | 1) - r(x, y & ~1); };
    // Shared by the quad: the step of its lower row (left column) for all four pixels.
    const Derivative coarseX = [](const Red& r, int x, int y) {
        return r(x | 1, y & ~1) - r(x & ~1, y & ~1);
    };
    const Derivative coarseY = [](const Red& r, int x, int y) {
        return r(x & ~1, y | 1) - r(x & ~1, y & ~1);
    };
    // Quads that start at odd columns (rows): pairs (-1, 0), (1, 2), ...
    const Derivative oddX = [](const Red& r, int x, int y) {
        const int left = ((x + 1) & ~1) - 1;
        return r(left + 1, y) - r(left, y);
    };
    const Derivative oddY = [](const Red& r, int x, int y) {
        const int low = ((y + 1) & ~1) - 1;
        return r(x, low + 1) - r(x, low);
    };
    const Derivative none = [](const Red&, int, int) { return 0; };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> drawn;
        bool found;
    };
    const Case cases[] = {
        {"per pixel", Drawn(fineX, fineY), true},
        {"shared in x", Drawn(coarseX, fineY), false},
        {"shared in y", Drawn(fineX, coarseY), false},
        {"shared in both", Drawn(coarseX, coarseY), false},
        {"quads from odd columns", Drawn(oddX, fineY), false},
        {"quads from odd rows", Drawn(fineX, oddY), false},
        {"no derivatives", Drawn(none, none), false},
        {"nothing drawn", {}, false},
        {"a picture of the wrong size", std::vector<std::uint8_t>(8, 255), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuadProbe::NeighboursFound(c.drawn), c.found) << c.what;
}

}  // namespace
