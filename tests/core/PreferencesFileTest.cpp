// The preferences file: bounded, regular-file reads; a file that cannot be read is never
// replaced; values of the wrong kind are reported instead of vanishing.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "support/TestRuntime.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class PreferencesFileTest : public TestSupport::RuntimeTest {
protected:
    void TearDown() override {
        SetFileFaultHook({});
        Preferences::ClearRules();
        RuntimeTest::TearDown();
    }
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// A FIFO, a device, a folder, a link or a huge file in place of the preferences: the reason is
// logged, the defaults apply at once (no hang, no gigabytes read) and the thing stays.
TEST_F(PreferencesFileTest, UnreadablePreferencesGiveDefaultsAndStayUntouched) {
    const std::string path = Preferences::FilePath();
    const std::string elsewhere = tempDir + "/elsewhere.json";
    std::ofstream(elsewhere) << R"({"indQual": 2})";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "is a FIFO"},
        {"device", [&] { fs::create_symlink("/dev/zero", path); }, "symbolic link"},
        {"folder", [&] { fs::create_directory(path); }, "is a directory"},
        {"link", [&] { fs::create_symlink(elsewhere, path); }, "symbolic link"},
        {"huge",
         [&] {
             std::ofstream(path) << R"({"indQual": 1, "pad": ")";
             fs::resize_file(path, FileLimits::kPreferences + 1);
         },
         "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        c.make();
        const auto status = fs::symlink_status(path).type();
        Preferences::Reload();
        LogCapture log;
        EXPECT_EQ(Preferences::GetInt("indQual", 7), 7);
        EXPECT_TRUE(log.Contains(c.reason));
        Preferences::SetInt("indQual", 0);  // this run only
        EXPECT_EQ(Preferences::GetInt("indQual", 7), 0);
        EXPECT_EQ(fs::symlink_status(path).type(), status);
        EXPECT_EQ(log.Count("Preferences not written"), 1);
    }
    EXPECT_EQ(Content(elsewhere), R"({"indQual": 2})");
}

// An input/output error while reading is no damaged file: the file keeps its values, and the
// next read that succeeds brings them back.
TEST_F(PreferencesFileTest, AReadErrorKeepsTheFileForTheNextSuccessfulRead) {
    Preferences::SetString("sndState", "Off");
    Preferences::SetInt("indQual", 2);
    const std::string path = Preferences::FilePath();
    const std::string before = Content(path);
    SetFileFaultHook([&](FileStep step, const std::string& p) {
        return step == FileStep::Read && p == path ? EIO : 0;
    });
    Preferences::Reload();
    LogCapture log;
    EXPECT_EQ(Preferences::GetString("sndState", "On"), "On");
    EXPECT_TRUE(log.Contains("Input/output error"));
    Preferences::SetString("sndState", "On");
    Preferences::DeleteAll();
    EXPECT_EQ(Content(path), before);

    SetFileFaultHook({});
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("sndState"), "Off");
    EXPECT_EQ(Preferences::GetInt("indQual"), 2);
}

// Setting a key to the value it holds writes nothing (menus set their values every time they
// open); after a failed write the same value is written again, so the file catches up.
TEST_F(PreferencesFileTest, SettingTheSameValueWritesOnlyWhenTheFileLagsBehind) {
    int writes = 0;
    int failWith = 0;
    SetFileFaultHook([&](FileStep step, const std::string&) {
        if (step != FileStep::CreateTemporary)
            return 0;
        ++writes;
        return failWith;
    });
    Preferences::SetInt("indQual", 1);
    Preferences::SetString("sndState", "Off");
    EXPECT_EQ(writes, 2);
    Preferences::SetInt("indQual", 1);
    Preferences::SetString("sndState", "Off");
    EXPECT_EQ(writes, 2);
    Preferences::SetString("indQual", "1");  // another kind is another value
    EXPECT_EQ(writes, 3);

    failWith = ENOSPC;
    Preferences::SetInt("indQual", 2);
    EXPECT_EQ(writes, 4);
    failWith = 0;
    Preferences::SetInt("indQual", 2);
    EXPECT_EQ(writes, 5);
    SetFileFaultHook({});
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("indQual"), 2);
    EXPECT_EQ(Preferences::GetString("sndState"), "Off");
}

// Values that are neither 32-bit integers nor texts are reported, not dropped silently.
TEST_F(PreferencesFileTest, ValuesOfAnUnknownKindAreReported) {
    std::ofstream(Preferences::FilePath()) << R"({"a": 1.5, "b": [1], "c": 4294967296, "d": "ok"})";
    Preferences::Reload();
    LogCapture log;
    EXPECT_EQ(Preferences::GetString("d"), "ok");
    for (const char* key : {"'a' holds 1.5", "'b' holds [1]", "'c' holds 4294967296"})
        EXPECT_TRUE(log.Contains(key)) << key;
}

// A rule checks its key on every read: a bad value is logged once and rewritten with the
// rule's default (or removed), so the next start reads a good file in silence.
TEST_F(PreferencesFileTest, RuledKeysAreRewrittenWithTheirDefaultOnce) {
    PreferenceRule level;
    level.kind = PreferenceRule::Kind::Int;
    level.accepts = [](const PreferenceRule::Value& v) {
        return std::get<int>(v) >= 0 && std::get<int>(v) < 3;
    };
    level.fallback = [] { return PreferenceRule::Value(1); };
    level.expected = "0..2";
    Preferences::SetRule("level", level);
    PreferenceRule name;
    name.kind = PreferenceRule::Kind::String;
    name.expected = "a text";
    Preferences::SetRule("name", name);

    std::ofstream(Preferences::FilePath()) << R"({"level": "2", "name": 5, "other": 9})";
    Preferences::Reload();
    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("level"), 1);
    EXPECT_FALSE(Preferences::HasKey("name"));
    EXPECT_EQ(Preferences::GetInt("other"), 9);
    EXPECT_TRUE(log.Contains("'level' holds \"2\", expected 0..2; rewritten with 1"));
    EXPECT_TRUE(log.Contains("'name' holds 5, expected a text; removed"));
    log.Clear();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("level"), 1);
    EXPECT_TRUE(log.Lines().empty());

    // A rule set after the file was read checks it at once.
    Preferences::SetInt("other", 12);
    PreferenceRule other = level;
    Preferences::SetRule("other", other);
    EXPECT_EQ(Preferences::GetInt("other"), 1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("other"), 1);
}

}  // namespace
