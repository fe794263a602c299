// A scene built from components on the runtime, rendered by the render system on GL in a
// hidden window: the screenshot of frame N is written, shows the component scene and the
// follow camera's view, and the night variant is darker.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "support/GlTestSupport.h"
#include "support/TestRuntime.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

// Gives each test a runtime with a hidden 640x360 GL renderer. Tests call BuildScene and then Tick
// to draw; the pixel positions and scene sizes they expect all follow from that window size.
class RenderGlRuntime : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first, since the next line dereferences runtime.
        RuntimeTest::SetUp();
        system = TestSupport::AddHiddenGlRenderer(*runtime, 640, 360);
        SNOUT_REQUIRE_GL(system);
    }

    // A pig-like target on a ground plane, followed by a camera, with a sun and a label.
    void BuildScene(bool night) {
        // Day keeps the default environment; night overrides the sky, ambient and fog colours.
        // Geometry and camera are the same in both, so a brightness difference comes from lighting
        // and environment alone.
        auto* settings = GameObject::Create("Env")->AddComponent<RenderSettings>();
        if (night) {
            settings->environment.skyTop = Color(0.01f, 0.02f, 0.06f);
            settings->environment.skyHorizon = Color(0.05f, 0.07f, 0.15f);
            settings->environment.ambientSky = Color(0.08f, 0.09f, 0.16f);
            settings->environment.ambientGround = Color(0.03f, 0.03f, 0.05f);
            // Fog matches the horizon, so distant ground fades into the night sky instead of into
            // a brighter day colour.
            settings->environment.fogColor = settings->environment.skyHorizon;
        }
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Euler(50, -30, 0));
        // The night sun has a sixth of the day's intensity, 0.15 against 0.9.
        sun->AddComponent<Light>()->intensity = night ? 0.15f : 0.9f;

        auto* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>(MakePlane(60, 60, Color(0.4f, 0.7f, 0.35f)), nullptr);

        target = GameObject::Create("Pig");
        target->transform()->SetPosition({0, 0.6f, 0});
        MeshBuilder pig;
        pig.RoundedBox({1.2f, 1.0f, 1.6f}, 0.3f, 3, Color(1.0f, 0.55f, 0.7f));
        pig.Sphere(0.35f, 10, 6, Color(1.0f, 0.45f, 0.6f),
                   glm::translate(Matrix4(1), Vector3(0, 0.1f, 0.9f)));
        target->AddComponent<MeshRenderer>(pig.Build("pig"), nullptr);

        auto* label = GameObject::Create("Label");
        label->transform()->SetParent(target->transform(), false);
        // The screenshot test adds the same 1.4 to the pig's position to find the label, so the
        // two must change together. With the pig at height 0.6 the label sits at 2.0.
        label->transform()->SetLocalPosition({0, 1.4f, 0});
        auto* text = label->AddComponent<TextMesh>();
        text->text = "Хрюша";
        text->characterSize = 0.6f;
        // Pure yellow stands apart from the pink pig and the green ground, which lets the
        // screenshot test find the text by colour.
        text->color = Color(1, 1, 0);

        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        auto* follow = cam->AddComponent<FollowCamera>();
        follow->target = target->transform();
        follow->offset = {0, 4, -7};
    }

    RenderSystem* system = nullptr;
    // Both target and camera stay null until BuildScene runs, and a second call points them at the
    // new objects.
    GameObject* target = nullptr;
    Camera* camera = nullptr;
};

// Averages weighted red, green and blue over all pixels and ignores alpha. The weights add up to
// 1, so the result stays within 0 to 255: a pixel of (100, 200, 50) counts as 30 + 118 + 5.5 =
// 153.5.
double MeanLuma(const Image& img) {
    double sum = 0;
    for (std::size_t i = 0; i + 3 < img.pixels.size(); i += 4)
        sum += 0.3 * img.pixels[i] + 0.59 * img.pixels[i + 1] + 0.11 * img.pixels[i + 2];
    return sum / (static_cast<double>(img.pixels.size()) / 4.0);
}

Image Load(const std::string& path) {
    Image img;
    // A file that can't be loaded leaves img as constructed, which the caller's size asserts are
    // there to catch.
    if (auto t = Texture::LoadFile(path)) {
        img.width = t->Width();
        img.height = t->Height();
        img.pixels = t->Pixels();
    }
    return img;
}

}  // namespace

TEST_F(RenderGlRuntime, ScreenshotOfFrameNShowsTheFollowedTargetAndItsLabel) {
    BuildScene(false);
    const std::string path = tempDir + "/frame3.png";
    // Frames count from 1: the first two ticks must not write the file, and the third must.
    system->RequestScreenshot(path, 3);
    runtime->Tick(0.0f);
    runtime->Tick(1.0f / 60.0f);
    EXPECT_FALSE(std::filesystem::exists(path));
    runtime->Tick(1.0f / 60.0f);
    ASSERT_TRUE(system->screenshotSaved());
    const Image img = Load(path);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    // The follow camera keeps the pig in the middle: pink there.
    const Vector3 c = camera->WorldToScreenPoint(target->transform()->position());
    // 320 is half the window width; two pixels of slack allow for rounding.
    EXPECT_NEAR(c.x, 320, 2);
    const auto* px = img.At(static_cast<int>(c.x), static_cast<int>(c.y));
    // The body colour has far more red than green (1.0 against 0.55), while the ground is greener
    // than it is red, so a view that missed the pig and hit grass would fail.
    EXPECT_GT(px[0], px[1] + 40);
    EXPECT_GT(px[2], px[1]);
    // Yellow label pixels above the pig.
    const Vector3 l =
        camera->WorldToScreenPoint(target->transform()->position() + Vector3(0, 1.4f, 0));
    // Searches a box of 120 by 30 pixels around the label's projected centre, 3600 in all, and
    // needs more than 60 yellow ones, so thin or smoothed glyph edges don't matter.
    int yellow = 0;
    for (int y = static_cast<int>(l.y) - 15; y < static_cast<int>(l.y) + 15; ++y)
        for (int x = static_cast<int>(l.x) - 60; x < static_cast<int>(l.x) + 60; ++x) {
            // Clamping keeps the lookup inside the 640x360 image when the box reaches past an
            // edge.
            const auto* q = img.At(std::clamp(x, 0, 639), std::clamp(y, 0, 359));
            yellow += q[0] > 180 && q[1] > 160 && q[2] < 90;
        }
    EXPECT_GT(yellow, 60);
}

// A level chosen before the scene starts shapes the very first frame drawn.
TEST_F(RenderGlRuntime, HighChosenBeforeTheStartIsTheFirstFramesQuality) {
    SetCurrentQuality(QualityLevel::High);
    BuildScene(false);
    runtime->Tick(0.0f);  // the first frame
    // The quality level is shared beyond this test, so it is put back before the first assert,
    // which could otherwise return early and leave High set for later tests. The renderer is still
    // expected to report the level its frame was drawn with.
    SetCurrentQuality(QualityLevel::Medium);
    ASSERT_EQ(system->framesRendered(), 1);
    EXPECT_EQ(system->renderer().Quality(), QualityLevel::High);
    EXPECT_GE(system->renderer().MsaaSamples(), 2);
    EXPECT_FALSE(system->renderer().PostAntiAliasing());
    EXPECT_EQ(system->renderer().SceneWidth(), 640);
}

TEST_F(RenderGlRuntime, LowChosenBeforeTheStartIsTheFirstFramesQuality) {
    SetCurrentQuality(QualityLevel::Low);
    BuildScene(false);
    runtime->Tick(0.0f);
    SetCurrentQuality(QualityLevel::Medium);
    ASSERT_EQ(system->framesRendered(), 1);
    EXPECT_EQ(system->renderer().Quality(), QualityLevel::Low);
    // Below 2 accepts either 0 or 1 as a way of reporting no multisampling.
    EXPECT_LT(system->renderer().MsaaSamples(), 2);
    EXPECT_FALSE(system->renderer().PostAntiAliasing());
    EXPECT_EQ(system->renderer().SceneWidth(), 320);  // half of 640x360
    EXPECT_EQ(system->renderer().SceneHeight(), 180);
}

TEST_F(RenderGlRuntime, NightVariantIsMuchDarkerThanDay) {
    BuildScene(false);
    runtime->Tick(0.0f);
    runtime->Tick(1.0f / 60.0f);
    Image day;
    // Day pixels must be read before the scene changes, as later ticks draw over them.
    ASSERT_TRUE(system->renderer().ReadPixels(day));
    // Only the settings and the sun are removed, and at once, so that no day light or sky remains
    // when BuildScene adds the night ones. The first ground, pig, label and camera stay, with the
    // new ones placed at the same spots.
    for (auto& go : std::vector<GameObject*>{GameObject::Find("Env"), GameObject::Find("Sun")})
        Object::DestroyImmediate(go);
    BuildScene(true);
    runtime->Tick(1.0f / 60.0f);
    runtime->Tick(1.0f / 60.0f);
    Image night;
    ASSERT_TRUE(system->renderer().ReadPixels(night));
    SavePng(night, tempDir + "/night.png");
    // Night has to fall below 40 percent of day: a day mean of 150 would need a night mean under
    // 60.
    EXPECT_LT(MeanLuma(night), MeanLuma(day) * 0.4);
}
