// The settings scene rendered on GL in a hidden window (the test command runs under
// xvfb-run), in Russian and in German. The PNGs are kept in $SNOUT_TEST_TMP for a look by eye;
// the pixel checks fail when the panel or its texts are not drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/Menu/SettingsPanel.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"
#include "localization/LocalizationFixture.h"

namespace {

using Engine::Render::Image;
using Engine::Render::Rect;

constexpr int kWidth = 1280, kHeight = 720;

class SettingsPanelScreenshotTest : public TestSupport::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        UseShippedTables();
        Engine::Render::WindowSettings ws;
        ws.visible = false;
        ws.width = kWidth;
        ws.height = kHeight;
        auto window = Engine::Render::Window::Create(ws);
        std::unique_ptr<Engine::Render::Renderer> gl;
        if (window) {
            gl = Engine::Render::CreateGlRenderer(*window);
        }
        if (!gl) {
            if (std::getenv("DISPLAY")) {
                FAIL() << "a display is set but GL could not start";
            }
            GTEST_SKIP() << "no display: run under xvfb-run";
        }
        Engine::UI::InstallSystems(*runtime);
        auto* ui = runtime->GetSystem<Engine::UI::UiSystem>();
        ui->SetScreenSize(kWidth, kHeight);
        render = runtime->AddSystem<Engine::Render::RenderSystem>(std::move(gl), std::move(window));
        render->SetFrameSize(kWidth, kHeight);
        render->SetUiSource([ui] { return &ui->DrawList(); });
    }

    // Renders the next frames and returns the picture (also kept as a PNG named `name`).
    Image Capture(const std::string& name) {
        const std::string path = OutputPath("settings-panel-" + name + ".png");
        render->RequestScreenshot(path, render->framesRendered() + 3);
        for (int i = 0; i < 3; ++i) {
            Tick();
        }
        EXPECT_TRUE(render->screenshotSaved()) << path;
        Image img;
        if (auto t = Engine::Render::Texture::LoadFile(path)) {
            img.width = t->Width();
            img.height = t->Height();
            img.pixels = t->Pixels();
        }
        return img;
    }

    static std::string OutputPath(const std::string& name) {
        const char* dir = std::getenv("SNOUT_TEST_TMP");
        const std::filesystem::path base = dir && *dir ? dir : "/tmp/snout-settings-tests";
        std::filesystem::create_directories(base);
        return (base / name).string();
    }

    Engine::Render::RenderSystem* render = nullptr;
};

// Pixels in a rectangle as dark as the panel's ink.
int InkPixels(const Image& img, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) {
                continue;
            }
            const auto* p = img.At(x, y);
            n += (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100 < 110 ? 1 : 0;
        }
    }
    return n;
}

// The panel is 720x470 around the centre of the 1280x720 frame: its top-left is (280, 125).
constexpr Rect kTitle{280, 165, 720, 64};
constexpr Rect kGap{300, 232, 680, 28};  // plain panel between the title and the first row
constexpr Rect kQualityLabel{320, 265, 230, 64};
constexpr Rect kLanguageValue{644, 465, 252, 64};

TEST_F(SettingsPanelScreenshotTest, RussianAndGermanPanelsShowTheirTexts) {
    Engine::Preferences::SetString("localization", "Russian");
    Content::BuildSettingsScene(*runtime->activeScene());
    const Image russian = Capture("Russian");
    ASSERT_EQ(russian.width, kWidth);
    ASSERT_EQ(russian.height, kHeight);
    // The backdrop is blue and the panel cream, so the frame is not empty.
    const auto* corner = russian.At(20, 20);
    EXPECT_GT(corner[2], corner[0]);
    const auto* panel = russian.At(300, 140);
    EXPECT_GT(panel[0], 200);
    EXPECT_GT(InkPixels(russian, kTitle), 300);
    EXPECT_GT(InkPixels(russian, kQualityLabel), 150);
    EXPECT_GT(InkPixels(russian, kLanguageValue), 150);
    EXPECT_EQ(InkPixels(russian, kGap), 0);

    // Switched at run time, as the language arrows do.
    Localization::LocalizationService::Instance()->Localization("German");
    const Image german = Capture("German");
    ASSERT_EQ(german.width, kWidth);
    EXPECT_GT(InkPixels(german, kTitle), 300);
    EXPECT_EQ(InkPixels(german, kGap), 0);
    // "Einstellungen" and "Настройки" cover the title box differently.
    EXPECT_NE(InkPixels(german, kTitle), InkPixels(russian, kTitle));
    EXPECT_NE(InkPixels(german, kLanguageValue), InkPixels(russian, kLanguageValue));
}

}  // namespace
