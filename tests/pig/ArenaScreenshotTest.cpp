// The arena drawn with the GL renderer in a hidden window (run under xvfb-run): the pig idle,
// running and flying with its jetpack flames, from the follow camera. The pictures are saved
// as PNGs (idle.png, running.png, flying.png under $SNOUT_TEST_TMP/pig-shots, or the system
// temporary folder) and checked for the pig's colours where the camera sees it and for the flames
// under it.
#include <gtest/gtest.h>

#include "support/GlTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/Content.h"
#include "content/Pig/PigRig.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/Jetpack.h"
#include "game/Game/Player/PlayerActions.h"

namespace PigTest {

namespace Actions = Quorvale::Game::PlayerActions;
namespace {

using namespace Engine;
using namespace Engine::Render;

class ArenaScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ResetSettings();
        Content::RegisterAll();
        Random::InitState(12345);
        rt = std::make_unique<Runtime>();
        render = TestSupport::AddHiddenGlRenderer(*rt, kWidth, kHeight);
        SNOUT_REQUIRE_GL(render);
        input = &InputSystem::Ensure();
        SceneManager::LoadScene("arena");
        rt->Tick(0.0f);
        pig = FindObjectOfType<Quorvale::Game::Character>();
        ASSERT_NE(pig, nullptr);
        const char* base = std::getenv("SNOUT_TEST_TMP");
        dir = std::filesystem::path(
                  base && *base ? base : std::filesystem::temp_directory_path().string()) /
              "pig-shots";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { rt.reset(); }

    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            rt->Tick(1.0f / 60.0f);
    }
    Image Shot(const std::string& name) {
        Image img;
        EXPECT_TRUE(render->renderer().ReadPixels(img));
        EXPECT_TRUE(SavePng(img, (dir / name).string()));
        return img;
    }
    // Pixels in a box around a world point that pass a colour test.
    template <class Pred>
    int Count(const Image& img, const Vector3& world, int half, Pred pred) const {
        const Camera* cam = Camera::main();
        if (!cam)
            return 0;
        const Vector3 c = cam->WorldToScreenPoint(world);
        int n = 0;
        for (int y = static_cast<int>(c.y) - half; y <= static_cast<int>(c.y) + half; ++y)
            for (int x = static_cast<int>(c.x) - half; x <= static_cast<int>(c.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height)
                    continue;
                const std::uint8_t* p = img.At(x, y);
                n += pred(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
    int PinkAtPig(const Image& img) const {
        const Vector3 body = pig->transform()->TransformPoint(Content::PigRig::kBodyRest);
        return Count(img, body, 40, [](int r, int g, int b) { return r > g + 60 && b > g; });
    }

    static constexpr int kWidth = 960, kHeight = 540;
    std::unique_ptr<Runtime> rt;
    RenderSystem* render = nullptr;
    InputSystem* input = nullptr;
    Quorvale::Game::Character* pig = nullptr;
    std::filesystem::path dir;
};

TEST_F(ArenaScreenshot, PigIdleRunningAndFlyingWithFlames) {
    Seconds(1.5f);
    const Image idle = Shot("idle.png");
    EXPECT_GT(PinkAtPig(idle), 300) << "the follow camera shows the pig";

    input->State().SetVirtualAxis(Actions::kVertical, 1, this);
    Seconds(0.8f);
    EXPECT_TRUE(pig->GetComponent<Animator>()->GetBool("Running"));
    const Image running = Shot("running.png");
    EXPECT_GT(PinkAtPig(running), 300) << "the camera keeps the pig in view while it runs";
    input->State().ClearVirtualAxis(Actions::kVertical, this);
    Seconds(0.5f);

    pig->EnableJetpack();
    input->State().PressVirtualButton(Actions::kFly, this);
    Seconds(0.7f);
    ASSERT_TRUE(pig->jetpack->currentFlyState);
    EXPECT_FALSE(pig->grounded);
    const Image flying = Shot("flying.png");
    EXPECT_GT(PinkAtPig(flying), 200);
    // Flames: the same frame again with the game stopped and the flames cleared differs
    // from the shot around the nozzles, and the flames are bright and warm there.
    const Vector3 nozzles = pig->transform()->TransformPoint({0, 0.45f, -0.75f});
    Time::SetTimeScale(0);
    for (const auto& fx : pig->jetpack->particles) {
        ASSERT_TRUE(fx && fx->isPlaying());
        fx->Stop(true);
    }
    rt->Tick(1.0f / 60.0f);
    Image dark;
    ASSERT_TRUE(render->renderer().ReadPixels(dark));
    Time::SetTimeScale(1);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 c = cam->WorldToScreenPoint(nozzles);
    int flames = 0;
    for (int y = static_cast<int>(c.y) - 60; y <= static_cast<int>(c.y) + 120; ++y)
        for (int x = static_cast<int>(c.x) - 60; x <= static_cast<int>(c.x) + 60; ++x) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                continue;
            const std::uint8_t* a = flying.At(x, y);
            const std::uint8_t* b = dark.At(x, y);
            const int brighter = (a[0] - b[0]) + (a[1] - b[1]);
            flames += brighter > 60 && a[0] > 200 ? 1 : 0;
        }
    EXPECT_GT(flames, 40);
}

}  // namespace
}  // namespace PigTest
