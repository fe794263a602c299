/*
 * Checks the services that components build on: stored preferences, resource paths, folders,
 * whole-file writes, random numbers and the clock. The services are called statically, so each
 * test sets some state and reads it back through the same interface. The shared runtime fixture
 * supplies a temporary folder that holds the data and config folders. Where a message is expected,
 * the LogCapture has to exist before the call that logs it.
 */
#include <filesystem>
#include <fstream>

#include "support/TestRuntime.h"

using namespace Engine;

namespace {

using PlatformServicesTest = TestSupport::RuntimeTest;

TEST_F(PlatformServicesTest, PreferencesPersistAcrossReads) {
    // Nothing is stored yet, so the default passed by the caller comes back.
    EXPECT_EQ(Preferences::GetInt("indQual", 2), 2);
    Preferences::SetInt("indQual", 1);
    Preferences::SetString("sndState", "Off");
    Preferences::Reload();  // as on the next start
    EXPECT_EQ(Preferences::GetInt("indQual"), 1);
    EXPECT_EQ(Preferences::GetString("sndState"), "Off");
    EXPECT_TRUE(Preferences::HasKey("indQual"));
    // A key holding a text reads as the default when asked for an integer.
    EXPECT_EQ(Preferences::GetInt("sndState", 7), 7);
    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("indQual"));
    // Writes go through a temporary file next to the real one, and none may be left behind.
    EXPECT_FALSE(std::filesystem::exists(Preferences::FilePath() + ".tmp"));
}

TEST_F(PlatformServicesTest, DamagedPreferencesAreLoggedAndReadAsEmpty) {
    { std::ofstream(Preferences::FilePath()) << "{\"indQual\": 1, broken"; }
    Preferences::Reload();
    // The capture starts after Reload and still sees the message: the file is read by the first
    // Get, not by Reload itself.
    LogCapture logs;
    EXPECT_EQ(Preferences::GetInt("indQual", 2), 2);
    EXPECT_TRUE(logs.Contains("damaged"));
    Preferences::SetInt("indQual", 0);  // the next write repairs the file
    Preferences::Reload();
    // The default differs from the stored 0, so a 0 here can only come from the file.
    EXPECT_EQ(Preferences::GetInt("indQual", 2), 0);
}

TEST_F(PlatformServicesTest, ResourcePathsCannotLeaveTheContentFolder) {
    // "a/../../x" goes down one folder and up two, so it ends outside although it does not start
    // with a parent step.
    for (const char* bad : {"/etc/passwd", "../CMakeLists.txt", "a/../../x", ""})
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
    EXPECT_TRUE(Resources::IsSafePath("Localization/English.txt"));
    LogCapture logs;
    // LoadText applies the path check itself, so callers get no value instead of a file from
    // outside.
    EXPECT_FALSE(Resources::LoadText("../README.md").has_value());
    EXPECT_TRUE(logs.Contains("Refused"));
}

TEST_F(PlatformServicesTest, FoldersComeFromOverridesAndExist) {
    EXPECT_EQ(Paths::DataDir(), tempDir + "/data");
    EXPECT_TRUE(std::filesystem::is_directory(Paths::DataDir()));
    EXPECT_EQ(Paths::ConfigDir(), tempDir + "/config");
}

TEST_F(PlatformServicesTest, AtomicWriteReplacesWholeFiles) {
    const std::string path = Paths::DataDir() + "/file.bin";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first")));
    // The length, 6 + 1 + 5 = 12, keeps the bytes after the NUL. Reading back exactly these also
    // shows that the first content was replaced and not added to.
    ASSERT_TRUE(WriteFileAtomically(path, std::string("second\0bytes", 12)));
    std::string back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, std::string("second\0bytes", 12));
    std::string err;
    // The writer does not create missing parent folders; it returns false and puts the reason in
    // err.
    EXPECT_FALSE(WriteFileAtomically(tempDir + "/missing/dir/x", "y", &err));
    EXPECT_FALSE(err.empty());
}

TEST_F(PlatformServicesTest, RandomIsReproducibleForASeed) {
    Random::InitState(7);
    std::vector<float> a;
    a.reserve(5);
    for (int i = 0; i < 5; ++i)
        a.push_back(Random::Range(0.8f, 1.2f));
    Random::InitState(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(Random::Range(0.8f, 1.2f), a[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper end, so 3 to 6 gives 3, 4 or 5, while value() may
        // reach both 0 and 1.
        const int r = Random::Range(3, 6);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 6);
        const float f = Random::value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty range gives its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(PlatformServicesTest, TimeScaleAndFixedStep) {
    struct Probe : Component {
        float fixedDelta = 0;
        int steps = 0;
        void FixedUpdate() override {
            // Inside a fixed step deltaTime gives the step length, not the frame length.
            fixedDelta = Time::deltaTime();
            ++steps;
        }
    };
    auto* p = GameObject::Create("P")->AddComponent<Probe>();
    Tick();  // Start
    p->steps = 0;
    RunFor(1.0f, 0.01f);
    // One second in steps of 0.02 s makes 50. The margin of one allows for time carried between
    // frames and for rounding.
    EXPECT_NEAR(p->steps, 50, 1);
    EXPECT_FLOAT_EQ(p->fixedDelta, 0.02f);
    Time::SetTimeScale(0.5f);
    p->steps = 0;
    RunFor(1.0f, 0.01f);
    // At half speed one real second is 0.5 game seconds, and 0.5 / 0.02 = 25 steps.
    EXPECT_NEAR(p->steps, 25, 1);
    Time::SetTimeScale(0);
    p->steps = 0;
    RunFor(1.0f);
    EXPECT_EQ(p->steps, 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    // The unscaled clock goes on while the game stands still.
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    Time::SetTimeScale(-3);  // nonsense reads as stopped
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
