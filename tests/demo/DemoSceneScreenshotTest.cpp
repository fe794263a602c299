// The demo scene rendered on GL in a hidden window (Xvfb in CI): the picture must show the
// sky, the lit ground, shadows next to the props, and the Latin and Cyrillic titles.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/Demo/DemoScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"
#include "support/GlTestSupport.h"
#include "support/TestRuntime.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

struct Rgb {
    int r, g, b;
};

class DemoScreenshot : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Content::RegisterAll();
        UI::InstallSystems(*runtime);
        render = TestSupport::AddHiddenGlRenderer(*runtime, 1280, 720);
        SNOUT_REQUIRE_GL(render);
        render->SetUiSource([this]() -> const UiDrawList* {
            auto* ui = runtime->GetSystem<UI::UiSystem>();
            return ui ? &ui->DrawList() : nullptr;
        });
        runtime->GetSystem<UI::UiSystem>()->SetScreenSize(1280, 720);
    }

    // Renders `frames` frames of a scene and returns the last picture.
    Image Shoot(const std::string& scene, int frames = 5) {
        SceneManager::LoadScene(scene);
        Tick(frames);
        Image img;
        EXPECT_TRUE(render->renderer().ReadPixels(img));
        return img;
    }

    static Rgb At(const Image& img, int x, int y) {
        const std::uint8_t* p = img.At(x, y);
        return {p[0], p[1], p[2]};
    }
    // Share of pixels in a rectangle for which pred holds.
    template <class P>
    static double Share(const Image& img, int x0, int y0, int x1, int y1, P pred) {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                if (pred(At(img, x, y)))
                    ++hits;
        return all ? static_cast<double>(hits) / all : 0.0;
    }

    RenderSystem* render = nullptr;
};

bool Bluish(Rgb c) {
    return c.b > 150 && c.b > c.r + 20;
}
bool Greenish(Rgb c) {
    return c.g > 120 && c.g > c.r + 30 && c.g > c.b + 30;
}
bool White(Rgb c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
bool Yellow(Rgb c) {
    return c.r > 200 && c.g > 180 && c.b < 140;
}

TEST_F(DemoScreenshot, ShowsSkyGroundShadowsAndBothScripts) {
    const Image img = Shoot("demo");
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Sky at the top corners, ground at the bottom middle-left.
    EXPECT_GT(Share(img, 0, 150, 300, 170, Bluish) + Share(img, 980, 150, 1180, 170, Bluish), 0.5);
    EXPECT_GT(Share(img, 300, 450, 400, 700, Greenish), 0.8);
    // The shadows of the block and the crate fall on the ground to their left: green clearly
    // darker than the lit ground (about 229) but still ground.
    auto shaded = [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30 && c.g < 185 && c.g > 60; };
    EXPECT_GT(Share(img, 380, 280, 420, 320, shaded), 0.3);
    EXPECT_LT(Share(img, 300, 450, 400, 700, shaded), 0.05);  // open ground is lit
    // The titles: white Latin letters, yellow Cyrillic letters.
    EXPECT_GT(Share(img, 470, 30, 810, 85, White), 0.08);
    EXPECT_GT(Share(img, 420, 95, 860, 130, Yellow), 0.05);
    const std::string out = tempDir + "/demo.png";
    EXPECT_TRUE(render->SaveScreenshot(out));
}

TEST_F(DemoScreenshot, ChecksFailOnAnEmptyPicture) {
    // A scene with nothing in it: the same checks must not pass.
    const Image img = Shoot("empty");
    EXPECT_LT(Share(img, 300, 450, 400, 700, Greenish), 0.1);
    EXPECT_LT(Share(img, 470, 30, 810, 85, White), 0.01);
    EXPECT_LT(Share(img, 420, 95, 860, 130, Yellow), 0.01);
}

}  // namespace
