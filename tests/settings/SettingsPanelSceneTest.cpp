// The settings panel as the player uses it: built from content, driven by pointer taps on its
// arrows, with the shipped language tables.
#include <gtest/gtest.h>

#include <string>

#include "content/Localization/LocalizationServiceObject.h"
#include "content/Menu/LanguageSelector.h"
#include "content/Menu/SettingsPanel.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"
#include "game/Menu/Settings/QualityLevels.h"
#include "localization/LocalizationFixture.h"

namespace {

// Builds the real panel under a canvas and drives it with injected pointer events, then reads the
// texts, fonts, stored preferences and audio volume that result. A test sets its locale and
// preferences first and calls Build afterwards, since the panel takes its starting state from
// them. Tap then works on the buttons held in panel, going through input and layout instead of
// calling handlers directly. Quality level and listener volume are static state that outlives a
// test, so they are reset on both sides of it.
class SettingsPanelSceneTest : public TestSupport::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        UseShippedTables();
        // The systems have to be installed before the UI and input systems can be fetched from the
        // runtime below.
        Engine::UI::InstallSystems(*runtime);
        runtime->GetSystem<Engine::UI::UiSystem>()->SetScreenSize(1280, 720);
        input = runtime->GetSystem<Engine::InputSystem>();
        // Level 1 is the middle one, shown as "Medium", so the arrow tests start from a known
        // place.
        Quorvale::Menu::Settings::QualityLevels::Current().SetQualityLevel(1);
        Engine::AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        Quorvale::Menu::Settings::QualityLevels::Current().SetQualityLevel(1);
        Engine::AudioListener::SetVolume(1.0f);
        LocalizationFixture::TearDown();
    }

    // The service is ensured before the panel is built, as the panel shows localized texts. The
    // closing Tick gives the new objects a frame before a test reads them or Tap asks for a
    // button's rectangle.
    void Build() {
        Content::EnsureLocalizationService();
        auto* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        panel = Content::BuildSettingsPanel(canvas->transform());
        Tick();
    }

    // Presses and releases at the centre of the button's screen rectangle. Each phase gets its own
    // Tick, so the UI sees the press in one frame and the release in the next, as with a real tap.
    void Tap(Engine::UI::Button* button) {
        const Engine::Render::Rect r =
            button->GetComponent<Engine::UI::RectTransform>()->ScreenRect();
        const Engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        input->State().InjectPointer(0, Engine::PointerPhase::Down, at);
        Tick();
        input->State().InjectPointer(0, Engine::PointerPhase::Up, at);
        Tick();
    }

    Engine::InputSystem* input = nullptr;
    Content::SettingsPanel panel;
};

TEST_F(SettingsPanelSceneTest, StartsInTheSystemLanguageWithTheStoredSettings) {
    // Has to exist before Build and stay in scope, because no language is stored and the system
    // locale decides.
    TestSupport::LocaleEnvironment german(nullptr, nullptr, "de_DE.UTF-8");
    // Both values differ from what SetUp applied (level 1, volume 1), so the level 2 and volume 0
    // checked below can only come from these preferences.
    Engine::Preferences::SetString("sndState", "Off");
    Engine::Preferences::SetInt("indQual", 2);
    Build();
    EXPECT_EQ(panel.title->text(), "Einstellungen");
    EXPECT_EQ(panel.quality.value->text(), "Hoch");
    EXPECT_EQ(panel.sound.value->text(), "Aus");
    EXPECT_EQ(panel.language.value->text(), "Deutsch");
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(Quorvale::Menu::Settings::QualityLevels::Current().GetQualityLevel(), 2);
}

TEST_F(SettingsPanelSceneTest, LanguageArrowsSwitchEveryTextAndTheFont) {
    Build();
    EXPECT_EQ(panel.title->text(), "Settings");
    EXPECT_EQ(panel.quality.value->text(), "Medium");
    EXPECT_EQ(panel.sound.value->text(), "On");
    EXPECT_EQ(panel.language.value->text(), "English");

    Tap(panel.language.right);  // English -> Russian
    EXPECT_EQ(panel.title->text(), "Настройки");
    EXPECT_EQ(panel.quality.label->text(), "Графика");
    EXPECT_EQ(panel.quality.value->text(), "Среднее");
    EXPECT_EQ(panel.sound.value->text(), "Вкл.");
    EXPECT_EQ(panel.language.value->text(), "Русский");
    EXPECT_EQ(Engine::Preferences::GetString("localization"), "Russian");
    // Russian is drawn with a condensed font and German with another, so the font has to change
    // along with the text. The assert guards the dereference that follows.
    ASSERT_TRUE(panel.title->font);
    EXPECT_NE(panel.title->font->Name().find("Condensed"), std::string::npos)
        << panel.title->font->Name();

    Tap(panel.language.right);  // Russian -> German
    EXPECT_EQ(panel.title->text(), "Einstellungen");
    EXPECT_EQ(panel.sound.label->text(), "Ton");
    EXPECT_EQ(panel.language.value->text(), "Deutsch");
    ASSERT_TRUE(panel.quality.value->font);
    EXPECT_EQ(panel.quality.value->font->Name().find("Condensed"), std::string::npos);

    Tap(panel.language.left);
    Tap(panel.language.left);
    Tap(panel.language.left);  // German -> Russian -> English -> Portuguese (wraps)
    EXPECT_EQ(panel.language.value->text(), "Português");
    EXPECT_EQ(panel.title->text(), "Configurações");
}

TEST_F(SettingsPanelSceneTest, QualityAndSoundArrowsWorkThroughTheirButtons) {
    Build();
    Tap(panel.quality.right);
    EXPECT_EQ(panel.quality.value->text(), "High");
    // High is the last level, so another step right wraps from 2 to 0, and the stored index must
    // follow.
    Tap(panel.quality.right);
    EXPECT_EQ(panel.quality.value->text(), "Low");
    EXPECT_EQ(Engine::Preferences::GetInt("indQual"), 0);
    Tap(panel.sound.left);  // first click keeps On
    EXPECT_EQ(panel.sound.value->text(), "On");
    Tap(panel.sound.right);
    EXPECT_EQ(panel.sound.value->text(), "Off");
    // SetUp left the volume at 1, so a 0 here shows that the arrow reaches the audio and not just
    // the text.
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
}

}  // namespace
