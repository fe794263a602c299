// The player's stored quality level and sound state are in force from the first frame of a
// run, before any settings panel has opened.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "content/Content.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/render/Quality.h"

namespace {

using Engine::Render::QualityLevel;

// The defaults are what a run leaves if the probe never starts. A volume of -1 is impossible in
// play, but Medium is a real level, so seen is what tells a reading from no reading.
struct FirstFrame {
    QualityLevel quality = QualityLevel::Medium;
    float volume = -1;
    bool seen = false;
};
// The scene builds the probe inside RunGame and the test never holds a pointer to it, so the
// reading comes back through this global.
FirstFrame g_firstFrame;

// Notes what the runtime says in the scene's first frame.
class FirstFrameProbe : public Engine::Component {
public:
    // Reading in Start makes the check strict: the stored settings must already be applied when
    // the scene's objects start.
    void Start() override {
        g_firstFrame = {Engine::Render::CurrentQuality(), Engine::AudioListener::volume(), true};
    }
};

constexpr const char* kProbeScene = "stored-settings-probe";

class StoredSettingsAtLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterAll();
        // The scene registry outlasts a single test while SetUp runs for each, so the scene is
        // registered only once.
        if (!Engine::SceneManager::HasScene(kProbeScene))
            Engine::SceneManager::RegisterScene(kProbeScene, [](Engine::Scene& s) {
                Engine::GameObject::Create("Probe", &s)->AddComponent<FirstFrameProbe>();
            });
        Engine::Preferences::DeleteAll();
    }
    void TearDown() override {
        Engine::Preferences::DeleteAll();
        // Quality and volume belong to the whole process; without this, a case ending on High and
        // muted would carry over into later tests.
        Engine::Render::SetCurrentQuality(QualityLevel::Medium);
        Engine::AudioListener::SetVolume(1.0f);
    }

    FirstFrame Launch() {
        // A previous run's choices must not leak into this one.
        Engine::Render::SetCurrentQuality(QualityLevel::Medium);
        Engine::AudioListener::SetVolume(1.0f);
        // Cleared so that a run whose probe never starts returns seen as false, not the previous
        // launch's reading.
        g_firstFrame = {};
        App::RunOptions o;
        o.headless = true;
        o.scene = kProbeScene;
        o.frames = 2;
        ::testing::internal::CaptureStdout();
        const int rc = App::RunGame(o);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, 0);
        return g_firstFrame;
    }
};

TEST_F(StoredSettingsAtLaunchTest, EachStoredValueHoldsOnTheFirstFrame) {
    struct Case {
        std::optional<int> indQual;
        std::optional<std::string> sndState;
        QualityLevel quality;
        float volume;
    };
    // Valid quality indices are 0 to 2. Launch sets Medium and full volume beforehand, so the rows
    // expecting Low, High or silence are the ones that prove the stored values were read.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, QualityLevel::Medium, 1.0f},  // nothing stored
        {0, "Off", QualityLevel::Low, 0.0f},
        {1, "On", QualityLevel::Medium, 1.0f},
        {2, "Off", QualityLevel::High, 0.0f},
        {7, "loud", QualityLevel::Medium, 1.0f},  // unreadable values keep the defaults
        {-1, std::nullopt, QualityLevel::Medium, 1.0f},
    };
    for (const Case& c : cases) {
        // An empty optional must mean that the key is absent, not that it still holds the previous
        // case's value.
        Engine::Preferences::DeleteAll();
        if (c.indQual)
            Engine::Preferences::SetInt("indQual", *c.indQual);
        if (c.sndState)
            Engine::Preferences::SetString("sndState", *c.sndState);
        const std::string label = "indQual " + (c.indQual ? std::to_string(*c.indQual) : "-") +
                                  ", sndState " + c.sndState.value_or("-");
        const FirstFrame seen = Launch();
        // Stops here because the values of an unseen frame are only the struct's defaults, and
        // Medium would pass by accident.
        ASSERT_TRUE(seen.seen) << label;
        EXPECT_EQ(seen.quality, c.quality) << label;
        EXPECT_FLOAT_EQ(seen.volume, c.volume) << label;
    }
}

TEST_F(StoredSettingsAtLaunchTest, AStoredIndexOutsideTheLevelsIsLogged) {
    Engine::Preferences::SetInt("indQual", 7);
    // The capture has to exist before Launch, since the message is logged while the run applies
    // its settings.
    Engine::LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("stored quality index 7 is outside the 3 levels"));
}

}  // namespace
