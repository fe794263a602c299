// The --print-save / --write-save flags of the game binary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "app/SaveTool.cpp"  // NOLINT(bugprone-suspicious-include): the flags' implementation
#include "savedata/SaveFixture.h"

namespace {

// A save in the source tree that serves as the valid starting point of several tests. The values
// asserted in the first test are the content of this file, so replacing it means updating them
// too.
const std::string kFormatterFile =
    std::string(SNOUT_SOURCE_DIR) + "/tests/savedata/data/formatter_save.bin";

// Calls the tool as main would, with a program name in front, and returns its result. The tests
// below expect 0 for success, 1 for a failed operation, 2 for wrong usage and -1 if no save flag
// is given.
int RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), "snoutbreaker");
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (auto& a : args) {
        // The pointers lead into the strings of args, so args must not change once this loop has
        // started.
        argv.push_back(a.data());
    }
    return App::RunSaveTool(static_cast<int>(argv.size()), argv.data());
}

// Derives from the plain gtest class: these tests need no running game, only a temporary folder.
class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override { dir = TestSupport::MakeTempDir("savetool"); }
    std::string dir;
};

TEST_F(SaveToolTest, PrintsAFormatterFileAndWritesItBackIdentically) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunTool({"--print-save", kFormatterFile}), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The whole of stdout is parsed, so any extra text printed beside the JSON would fail here.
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
    // The printed text is fed back unedited. If printing lost or rounded a value, the byte
    // comparison at the end would show it.
    std::ofstream(jsonPath) << printed;
    const std::string out = dir + "/robot.dat";
    ASSERT_EQ(RunTool({"--write-save", out, "--from", jsonPath}), 0);
    EXPECT_EQ(SaveTest::ReadBytes(out), SaveTest::ReadBytes(kFormatterFile));
}

TEST_F(SaveToolTest, ReportsTheReaderErrorForADamagedFile) {
    const std::string path = dir + "/robot.dat";
    // The first byte announces the stream header, whose next field takes four bytes. Only three
    // follow, so the reader runs out of data inside the header.
    SaveTest::WriteBytes(path, {0, 1, 0, 0});
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTool({"--print-save", path}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NRBF stream: truncated"),
              std::string::npos);
    // A file that does not exist gives the same exit code as a damaged one.
    EXPECT_EQ(RunTool({"--print-save", dir + "/missing.dat"}), 1);
}

// Each case makes one change to a valid save, so the expected message can only come from that
// change. The tool must name the problem and leave no output file.
TEST_F(SaveToolTest, RejectsJsonThatIsNotTheFourRecords) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunTool({"--print-save", kFormatterFile}), 0);
    const auto good = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* error;
    };
    // The large gold value is 2147483647 + 1, the first one that no longer fits. In the swapped
    // case all four records are still present, so only the check of the order can refuse it.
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
        // A fresh copy for every case, so that edits do not add up.
        auto json = good;
        c.edit(json);
        const std::string jsonPath = dir + "/bad.json";
        const std::string out = dir + "/bad.dat";
        std::ofstream(jsonPath) << json.dump();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTool({"--write-save", out, "--from", jsonPath}), 1) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
        // All cases share this output path, so the file must be absent after each one for the
        // later checks to mean anything.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

// What the game's reader would refuse is not written: the file would be moved aside as
// damaged at the next start.
TEST_F(SaveToolTest, RefusesSavesTheGameWouldNotLoad) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunTool({"--print-save", kFormatterFile}), 0);
    const auto good = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    // Taken from the options the game reads with, so the cases below follow the limit if it is
    // changed.
    const std::size_t elements = Quorvale::Data::SaveFileFormat::ReaderOptions().limits.maxElements;
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"one array over the element limit",
         [&](auto& j) { j[1]["boughtSkins"] = std::vector<bool>(elements + 1, false); },
         "array elements exceed the limit"},
        {"arrays together over the limit",
         [&](auto& j) {
             // Each array stays within the limit and only their sum exceeds it: with a limit of
             // 100 they would hold 50 each, 150 together. This shows that the count runs over the
             // whole file.
             j[2]["openedLevels"] = std::vector<bool>(elements / 2, true);
             j[2]["completedLevels"] = std::vector<bool>(elements / 2, true);
             // Fragments are numbers in the JSON, unlike the true/false arrays above, so the type
             // check passes and the limit is what refuses the file.
             j[2]["collectedWeaponFragments"] = std::vector<int>(elements / 2, 0);
         },
         "exceed the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = good;
        c.edit(json);
        const std::string jsonPath = dir + "/big.json";
        const std::string out = dir + "/big.dat";
        std::ofstream(jsonPath) << json.dump();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTool({"--write-save", out, "--from", jsonPath}), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        // Two parts are expected: the statement that the game would not load the file, and the
        // reader's own reason.
        EXPECT_NE(err.find("the game would not load this save"), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Folders, FIFOs and oversized files are refused with the reason instead of being read (or
// waited on); what reaches the terminal is escaped.
TEST_F(SaveToolTest, ReadsOnlyRegularFilesWithinTheirLimits) {
    // Opening a FIFO for reading normally blocks until a writer appears. A tool that opened it
    // without looking at the file type would hang this test.
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir + "/huge.json";
    std::ofstream(huge).close();
    // Extends the empty file to one byte over the limit without writing that much data.
    std::filesystem::resize_file(huge, Engine::FileLimits::kSaveJson + 1);
    const std::string out = dir + "/out.dat";
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The last row puts an escape sequence into the name of a file that does not exist. The
    // message has to show it as the visible characters \x1b.
    const std::vector<Case> cases = {
        {{"--print-save", fifo}, "is a FIFO"},
        {{"--print-save", dir}, "is a directory"},
        {{"--write-save", out, "--from", fifo}, "is a FIFO"},
        {{"--write-save", out, "--from", dir}, "is a directory"},
        {{"--write-save", out, "--from", huge}, "larger than the limit"},
        {{"--print-save", dir + "/\x1b[2Jname"}, "\\x1b[2Jname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTool(c.args), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // Checked for every row: no raw escape character may reach stderr.
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A partly wrong file (here: the money record missing) is reported, not printed as a save.
TEST_F(SaveToolTest, PrintingAPartlyWrongFileNamesWhatIsWrong) {
    // The three records keep their usual order and only the last is left out, so the missing money
    // record is the one thing to report.
    Quorvale::Data::SaveFileFormat::Records records;
    records.push_back(std::make_unique<Quorvale::Data::UpgradeSaveData>());
    records.push_back(std::make_unique<Quorvale::Data::CustomizationSaveData>());
    records.push_back(std::make_unique<Quorvale::Data::Levels::LevelSaveData>());
    const std::string path = dir + "/three.dat";
    SaveTest::WriteBytes(path, Quorvale::Data::SaveFileFormat::Encode(records).bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTool({"--print-save", path}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no Quorvale.Data.MoneySaveData record"), std::string::npos) << err;
}

// -1 is kept apart from 2: the first call has no save flag at all, while the others use save flags
// incompletely or in a combination that is not allowed.
TEST_F(SaveToolTest, FlagsWithoutTheirValuesAreUsageErrors) {
    // The capture only keeps the usage text out of the test log; the text is dropped at the end.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTool({"--headless", "--seconds", "3"}), -1);
    EXPECT_EQ(RunTool({"--print-save"}), 2);
    EXPECT_EQ(RunTool({"--write-save", "x.dat"}), 2);
    EXPECT_EQ(RunTool({"--from", "x.json"}), 2);
    EXPECT_EQ(RunTool({"--print-save", "a", "--write-save", "b", "--from", "c"}), 2);
    testing::internal::GetCapturedStderr();
}

}  // namespace
