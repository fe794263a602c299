/*
 * Runs the sound and graphics quality selector panels through their arrow buttons and checks the
 * text shown, the engine state set and the preference stored. A test seeds the preferences or the
 * level, then calls CreatePanel, which wires a panel and ticks it, and then raises clicks by hand.
 * The installed quality levels, the listener volume and the preferences are shared state outside
 * the panels. So seeding has to come before CreatePanel, and the fixture sets the levels and the
 * volume again around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/render/Quality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Menu/Settings/GraphicSettingsController.h"
#include "game/Menu/Settings/QualityLevels.h"
#include "game/Menu/Settings/SoundSettings.h"
#include "localization/LocalizationFixture.h"

using namespace Quorvale::Menu::Settings;

namespace {

// Quality levels with four entries that record what was applied.
class FourQualityLevels final : public IQualityLevels {
public:
    std::vector<std::string> GetNames() const override {
        return {"Low", "Medium", "High", "Ultra"};
    }
    int GetQualityLevel() const override { return current; }
    // Records a call even when the index equals the current one, so a test can tell a level
    // applied again from one never touched.
    void SetQualityLevel(int index) override {
        current = index;
        applied.push_back(index);
    }
    int current = 1;
    std::vector<int> applied;
};

// Points at widgets owned by engine objects; the struct itself keeps nothing alive.
struct Selector {
    Engine::UI::Button* left = nullptr;
    Engine::UI::Button* right = nullptr;
    Engine::UI::Text* text = nullptr;
};

class SettingsPanelTest : public TestSupport::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The table is written before the service starts, so its texts exist by then. "Sound on"
        // and "Sound off" differ from their keys, so a panel that showed the raw key would fail
        // the text checks.
        WriteTable("English",
                   "key,text\n"
                   "On,Sound on\n"
                   "Off,Sound off\n"
                   "Low,Low\n"
                   "Medium,Medium\n"
                   "High,High\n"
                   "Ultra,Ultra\n");
        StartService();
        QualityLevels::Install(&levels);
        Engine::AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it must be taken back
        // before the fixture is destroyed.
        QualityLevels::Install(nullptr);
        Engine::AudioListener::SetVolume(1.0f);
        LocalizationFixture::TearDown();
    }

    // The two panel types name their text field differently. The constexpr branch drops the
    // assignment that would not compile for the type in use.
    template <class Panel>
    Panel* CreatePanel(Selector& selector) {
        auto* go = Engine::GameObject::Create("Panel");
        selector.left = Engine::GameObject::Create("Left")->AddComponent<Engine::UI::Button>();
        selector.right = Engine::GameObject::Create("Right")->AddComponent<Engine::UI::Button>();
        selector.text = Engine::GameObject::Create("Text")->AddComponent<Engine::UI::Text>();
        auto* panel = go->AddComponent<Panel>();
        panel->moveLeftButton = selector.left;
        panel->moveRightButton = selector.right;
        if constexpr (std::is_same_v<Panel, SoundSettings>) {
            panel->textCurrentState = selector.text;
        } else {
            panel->textCurrentQuailty = selector.text;
        }
        // The fields are set after AddComponent, so the panel first sees its widgets in this tick.
        // Tests read the result as soon as CreatePanel returns.
        Tick();
        return panel;
    }

    FourQualityLevels levels;
};

// --- sound ---

TEST_F(SettingsPanelTest, NoStoredSoundStateShowsOnAtFullVolume) {
    // Starts away from full volume, so the 1.0 below must come from the panel.
    Engine::AudioListener::SetVolume(0.3f);
    Selector s;
    CreatePanel<SoundSettings>(s);
    EXPECT_EQ(s.text->text(), "Sound on");
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
}

TEST_F(SettingsPanelTest, StoredOnFirstClickKeepsOnSecondTurnsOff) {
    Engine::Preferences::SetString("sndState", "On");
    Selector s;
    CreatePanel<SoundSettings>(s);
    // The click cycle does not continue from the stored value: the first click gives On again and
    // the second gives Off. A cycle resumed from On would mute here.
    s.right->onClick.Raise();
    EXPECT_EQ(s.text->text(), "Sound on");
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(Engine::Preferences::GetString("sndState"), "On");
    s.left->onClick.Raise();
    EXPECT_EQ(s.text->text(), "Sound off");
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(Engine::Preferences::GetString("sndState"), "Off");
}

TEST_F(SettingsPanelTest, StoredOffIsAppliedAndTheFirstClickTurnsOn) {
    Engine::Preferences::SetString("sndState", "Off");
    Selector s;
    CreatePanel<SoundSettings>(s);
    EXPECT_EQ(s.text->text(), "Sound off");
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    s.right->onClick.Raise();
    EXPECT_EQ(s.text->text(), "Sound on");
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
}

TEST_F(SettingsPanelTest, StoredSoundTextThatIsNoStateReadsAsOn) {
    Engine::Preferences::SetString("sndState", "loud");
    Selector s;
    CreatePanel<SoundSettings>(s);
    EXPECT_EQ(s.text->text(), "Sound on");
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
    // The click writes a proper state name over the unreadable text.
    s.right->onClick.Raise();
    EXPECT_EQ(Engine::Preferences::GetString("sndState"), "On");
}

// --- graphics quality ---

TEST_F(SettingsPanelTest, RightFromTheLastLevelSelectsTheFirstAndStoresIt) {
    // Index 3 is the last of the four levels, so one step right wraps to 0.
    Engine::Preferences::SetInt("indQual", 3);
    Selector s;
    CreatePanel<GraphicSettingsController>(s);
    EXPECT_EQ(levels.current, 3);
    EXPECT_EQ(s.text->text(), "Ultra");
    s.right->onClick.Raise();
    EXPECT_EQ(levels.current, 0);
    EXPECT_EQ(Engine::Preferences::GetInt("indQual"), 0);
    EXPECT_EQ(s.text->text(), "Low");
}

TEST_F(SettingsPanelTest, LeftFromTheFirstLevelSelectsTheLast) {
    Engine::Preferences::SetInt("indQual", 0);
    Selector s;
    CreatePanel<GraphicSettingsController>(s);
    s.left->onClick.Raise();
    EXPECT_EQ(levels.current, 3);
    EXPECT_EQ(Engine::Preferences::GetInt("indQual"), 3);
    // A second step left goes from 3 to 2, so the panel counts on from the wrapped index.
    s.left->onClick.Raise();
    EXPECT_EQ(levels.current, 2);
    EXPECT_EQ(s.text->text(), "High");
}

TEST_F(SettingsPanelTest, WithoutStoredIndexTheRuntimeLevelStays) {
    levels.current = 2;
    Selector s;
    GraphicSettingsController* panel = CreatePanel<GraphicSettingsController>(s);
    // Opening applies the current level once, although it is already set, and writes no
    // preference; the missing key below shows that.
    EXPECT_EQ(levels.applied, (std::vector<int>{2}));
    EXPECT_EQ(s.text->text(), "High");
    EXPECT_EQ(panel->NamesQualitySettings().size(), 4u);
    EXPECT_FALSE(Engine::Preferences::HasKey("indQual"));
}

TEST_F(SettingsPanelTest, StoredIndexOutsideTheLevelsReadsAsTheRuntimeLevel) {
    // 4 is the first index past the end, 99 lies far outside and -1 lies below the range.
    for (int stored : {4, 99, -1}) {
        SCOPED_TRACE(stored);
        Engine::Preferences::SetInt("indQual", stored);
        levels.current = 1;
        // The levels object is shared by the loop passes, so the calls of the previous pass are
        // dropped. Each pass also gets new buttons, so its click reaches its own panel.
        levels.applied.clear();
        Selector s;
        CreatePanel<GraphicSettingsController>(s);
        EXPECT_EQ(levels.applied, (std::vector<int>{1}));
        EXPECT_EQ(s.text->text(), "Medium");
        s.right->onClick.Raise();
        EXPECT_EQ(levels.current, 2);
        EXPECT_EQ(Engine::Preferences::GetInt("indQual"), 2);
    }
}

TEST_F(SettingsPanelTest, ClickAfterThePanelIsGoneDoesNothing) {
    Selector s;
    GraphicSettingsController* panel = CreatePanel<GraphicSettingsController>(s);
    // The buttons sit on objects of their own and outlive the panel, so the panel has to drop its
    // click handlers when it goes.
    Engine::Object::Destroy(panel->gameObject());
    Tick();
    levels.applied.clear();
    s.right->onClick.Raise();
    EXPECT_TRUE(levels.applied.empty());
}

TEST_F(SettingsPanelTest, DefaultLevelsAreTheRenderersAndFindTheirTexts) {
    // Null brings back the default levels, which act on the renderer.
    QualityLevels::Install(nullptr);
    UseShippedTables();
    Localization::LocalizationService::Instance()->Localization("German");
    Engine::Preferences::SetInt("indQual", 2);
    Selector s;
    CreatePanel<GraphicSettingsController>(s);
    EXPECT_EQ(s.text->text(), "Hoch");
    EXPECT_EQ(Engine::Render::CurrentQuality(), Engine::Render::QualityLevel::High);
    // One step right from index 2 wraps to Low, so the default levels number three.
    s.right->onClick.Raise();
    EXPECT_EQ(s.text->text(), "Niedrig");
    EXPECT_EQ(Engine::Render::CurrentQuality(), Engine::Render::QualityLevel::Low);
    EXPECT_EQ(QualityLevels::Current().GetQualityLevel(), 0);
    // Render quality is global, so it is set back to Medium for whatever runs next.
    Engine::Render::SetCurrentQuality(Engine::Render::QualityLevel::Medium);
}

}  // namespace
