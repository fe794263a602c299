// The --print-save / --write-save flags of the game binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/SaveTool.cpp"  // NOLINT(bugprone-suspicious-include): the flags' implementation
#include "savedata/SaveFixture.h"

namespace {

const std::string kFormatterFile =
    std::string(SNOUT_SOURCE_DIR) + "/tests/savedata/data/formatter_save.bin";

int RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), "snoutbreaker");
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    return App::RunSaveTool(static_cast<int>(argv.size()), argv.data());
}

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override { dir = TestSupport::MakeTempDir("savetool"); }
    std::string dir;
};

TEST_F(SaveToolTest, PrintsAFormatterFileAndWritesItBackIdentically) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunTool({"--print-save", kFormatterFile}), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    const auto json = nlohmann::json::parse(printed);
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json[0]["type"], "Quorvale.Data.UpgradeSaveData");
    EXPECT_EQ(json[0]["currentUpgradeLevel"], nlohmann::json({1, 2, 3, 0, 0, 5}));
    EXPECT_EQ(json[1]["boughtWeapon"], nlohmann::json({true, false, true}));
    EXPECT_EQ(json[1]["weaponCurrentIndex"], 2);
    EXPECT_EQ(json[2]["type"], "Quorvale.Data.Levels.LevelSaveData");
    EXPECT_EQ(json[2]["openedLevels"], nlohmann::json({true, true, false}));
    EXPECT_EQ(json[3]["gold"], 1234);

    const std::string jsonPath = dir + "/save.json";
    std::ofstream(jsonPath) << printed;
    const std::string out = dir + "/robot.dat";
    ASSERT_EQ(RunTool({"--write-save", out, "--from", jsonPath}), 0);
    EXPECT_EQ(SaveTest::ReadBytes(out), SaveTest::ReadBytes(kFormatterFile));
}

TEST_F(SaveToolTest, ReportsTheReaderErrorForADamagedFile) {
    const std::string path = dir + "/robot.dat";
    SaveTest::WriteBytes(path, {0, 1, 0, 0});
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTool({"--print-save", path}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NRBF stream: truncated"),
              std::string::npos);
    EXPECT_EQ(RunTool({"--print-save", dir + "/missing.dat"}), 1);
}

TEST_F(SaveToolTest, RejectsJsonThatIsNotTheFourRecords) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunTool({"--print-save", kFormatterFile}), 0);
    const auto good = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"gold as text", [](auto& j) { j[3]["gold"] = "1234"; }, "'gold' must be a 32-bit integer"},
        {"gold too large", [](auto& j) { j[3]["gold"] = 2147483648LL; }, "32-bit integer"},
        {"bool as number", [](auto& j) { j[1]["boughtSkins"][0] = 1; }, "true/false only"},
        {"missing field", [](auto& j) { j[2].erase("completedLevels"); },
         "missing field 'completedLevels'"},
        {"unknown field", [](auto& j) { j[0]["cheat"] = true; }, "unknown field 'cheat'"},
        {"records swapped", [](auto& j) { std::swap(j[0], j[3]); }, "record 0: expected"},
        {"three records", [](auto& j) { j.erase(3); }, "four save records"},
    };
    for (const Case& c : cases) {
        auto json = good;
        c.edit(json);
        const std::string jsonPath = dir + "/bad.json";
        const std::string out = dir + "/bad.dat";
        std::ofstream(jsonPath) << json.dump();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTool({"--write-save", out, "--from", jsonPath}), 1) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

TEST_F(SaveToolTest, FlagsWithoutTheirValuesAreUsageErrors) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTool({"--headless", "--seconds", "3"}), -1);
    EXPECT_EQ(RunTool({"--print-save"}), 2);
    EXPECT_EQ(RunTool({"--write-save", "x.dat"}), 2);
    EXPECT_EQ(RunTool({"--from", "x.json"}), 2);
    EXPECT_EQ(RunTool({"--print-save", "a", "--write-save", "b", "--from", "c"}), 2);
    testing::internal::GetCapturedStderr();
}

}  // namespace
