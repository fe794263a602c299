// The save file against the reference implementation of the format: Mono's BinaryFormatter
// (tools/nrbf-oracle/SaveOracle.cs, compiled here with mcs) reads files the game wrote and
// must print every field back; files it writes must be read by the game and be identical to
// the game's own bytes for the same values.
//
// mcs and mono come with mono-devel (scripts/setup.sh installs it). Without them the test
// fails under CI and is skipped on a developer machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "savedata/SaveFixture.h"

using namespace Quorvale::Data;
using Quorvale::Data::Levels::LevelSaveData;

namespace {

// Wraps a path for the shell so that spaces in it do not split the argument. It suits strings that
// hold no single quote of their own, since nothing is escaped here.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Returns the whole file as text. A file that cannot be opened gives an empty string and no error,
// so in a failure message a missing log shows up as empty text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Builds the comma-separated form the oracle uses for arrays: {1, 0, 1} becomes "1,0,1". The cast
// lets byte flags and 32-bit levels share one path and print as numbers. An empty vector gives an
// empty string, so its field line ends right after the equals sign.
template <class T>
std::string Join(const std::vector<T>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i ? "," : "") + std::to_string(static_cast<long long>(values[i]));
    }
    return out;
}

// The oracle's field lines for these records.
std::string FieldLines(const SaveFileFormat::Records& records) {
    // The position in the list decides the type: upgrades, customization, levels, money. All four
    // pointers must be non-null, because they are dereferenced here. A record of another type
    // makes the reference cast throw std::bad_cast, which fails the test.
    auto& up = dynamic_cast<const UpgradeSaveData&>(*records[0]);
    auto& cu = dynamic_cast<const CustomizationSaveData&>(*records[1]);
    auto& lv = dynamic_cast<const LevelSaveData&>(*records[2]);
    auto& money = dynamic_cast<const MoneySaveData&>(*records[3]);
    std::ostringstream out;
    // This text is used in both directions: as the expected output of the oracle's read command
    // and as the input file of its write command. The names, their order and the line ends
    // therefore have to match SaveOracle.cs exactly.
    out << "UpgradeSaveData.currentUpgradeLevel=" << Join(up.currentUpgradeLevel) << "\n"
        << "CustomizationSaveData.boughtSkins=" << Join(cu.boughtSkins) << "\n"
        << "CustomizationSaveData.boughtArmor=" << Join(cu.boughtArmor) << "\n"
        << "CustomizationSaveData.boughtWeapon=" << Join(cu.boughtWeapon) << "\n"
        << "CustomizationSaveData.boughtHelmet=" << Join(cu.boughtHelmet) << "\n"
        << "CustomizationSaveData.skinCurrentIndex=" << cu.skinCurrentIndex << "\n"
        << "CustomizationSaveData.armorCurrentIndex=" << cu.armorCurrentIndex << "\n"
        << "CustomizationSaveData.weaponCurrentIndex=" << cu.weaponCurrentIndex << "\n"
        << "CustomizationSaveData.helmetCurrentIndex=" << cu.helmetCurrentIndex << "\n"
        << "LevelSaveData.openedLevels=" << Join(lv.openedLevels) << "\n"
        << "LevelSaveData.completedLevels=" << Join(lv.completedLevels) << "\n"
        << "LevelSaveData.collectedWeaponFragments=" << Join(lv.collectedWeaponFragments) << "\n"
        << "MoneySaveData.gold=" << money.gold << "\n";
    return out.str();
}

// The complete stdout expected from the oracle's read command: the list class, the record count,
// the class of each record in list order, then the field lines. The test compares it as one
// string, so an extra line on either side fails.
std::string ReadOutput(const SaveFileFormat::Records& records) {
    return "list=" + SaveFileFormat::ListClassName() + "\ncount=4\n" +
           "record0=Quorvale.Data.UpgradeSaveData\n" +
           "record1=Quorvale.Data.CustomizationSaveData\n" +
           "record2=Quorvale.Data.Levels.LevelSaveData\n" +
           "record3=Quorvale.Data.MoneySaveData\n" + FieldLines(records);
}

// One row of test values, turned into save records by Records(). There is no entry for the weapon
// fragments, because Records() derives them from the opened levels.
struct ValueSet {
    const char* name;
    std::vector<std::int32_t> upgrades;
    // Must hold exactly four inner vectors, even if they are empty: Records() reads positions 0 to
    // 3 without a check.
    std::vector<std::vector<std::uint8_t>> bought;  // skins, armor, weapon, helmet
    std::array<std::int32_t, 4> indexes;            // skin, armor, weapon, helmet
    std::vector<std::uint8_t> opened, completed;
    std::int32_t gold;
};

// Builds fresh records for a value set. The list owns them, and their order is the one
// FieldLines() and ReadOutput() rely on.
SaveFileFormat::Records Records(const ValueSet& v) {
    SaveFileFormat::Records records;
    auto up = std::make_unique<UpgradeSaveData>();
    up->currentUpgradeLevel = v.upgrades;
    auto cu = std::make_unique<CustomizationSaveData>();
    cu->boughtSkins = v.bought[0];
    cu->boughtArmor = v.bought[1];
    cu->boughtWeapon = v.bought[2];
    cu->boughtHelmet = v.bought[3];
    cu->skinCurrentIndex = v.indexes[0];
    cu->armorCurrentIndex = v.indexes[1];
    cu->weaponCurrentIndex = v.indexes[2];
    cu->helmetCurrentIndex = v.indexes[3];
    auto lv = std::make_unique<LevelSaveData>();
    lv->openedLevels = v.opened;
    lv->completedLevels = v.completed;
    // One zero per opened level, so the array has the length of openedLevels: five opened entries
    // give five zeros, and none give an empty array.
    lv->collectedWeaponFragments.assign(v.opened.size(), 0);
    auto money = std::make_unique<MoneySaveData>();
    money->gold = v.gold;
    records.push_back(std::move(up));
    records.push_back(std::move(cu));
    records.push_back(std::move(lv));
    records.push_back(std::move(money));
    return records;
}

// The rows cover a small save, mixed values, arrays without elements, and arrays longer than 255
// elements with extreme integers. Both directions of the comparison run over all of them.
std::vector<ValueSet> ValueSets() {
    std::vector<std::uint8_t> many(260);
    std::vector<std::int32_t> big(300);
    for (std::size_t i = 0; i < many.size(); ++i) {
        // Sets entries 0, 3, 6 and so on, so a shifted or reversed array would not compare equal.
        many[i] = static_cast<std::uint8_t>(i % 3 == 0);
    }
    for (std::size_t i = 0; i < big.size(); ++i) {
        // Spreads the values over both signs: entry 126 is 997794 - 1000000 = -2206 and entry 127
        // is 5713. The largest, entry 299, is 1367781, so the cast never overflows.
        big[i] = static_cast<std::int32_t>(i * 7919u) - 1000000;
    }
    // The first two entries are replaced by the extremes of a 32-bit integer, where a wrong width
    // or sign would show at once.
    big[0] = std::numeric_limits<std::int32_t>::min();
    big[1] = std::numeric_limits<std::int32_t>::max();
    // In the "empty arrays" row the indexes -1, 7 and 3 point at nothing in their catalogues. The
    // format is expected to carry such numbers through unchanged.
    return {
        {"first start",
         {0, 0, 0, 0, 0, 0},
         {{1, 0, 0}, {1, 0}, {1, 0, 0, 0}, {1, 0}},
         {0, 0, 0, 0},
         {1, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         0},
        {"mid game",
         {3, 1, 0, 5, 2, 4},
         {{1, 1, 0}, {1, 0}, {0, 1, 1, 0}, {1, 1}},
         {1, 0, 2, 1},
         {1, 1, 1, 0, 0},
         {1, 1, 0, 0, 0},
         98765},
        {"empty arrays", {}, {{}, {}, {}, {}}, {-1, 7, 0, 3}, {}, {}, -5},
        {"large catalogues",
         big,
         {many, many, {1}, many},
         {259, 0, 0, 128},
         many,
         many,
         std::numeric_limits<std::int32_t>::max()},
    };
}

// Compiles the oracle once for the whole suite and keeps its path and any setup problem in static
// members. SetUp() then checks the problem before each test, so a test body runs only with a
// working executable.
class SaveFileOracle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // An unset variable and an empty one both fall back to the folder under /tmp.
        const char* base = std::getenv("SNOUT_TEST_TMP");
        dir_ =
            (base && *base ? std::string(base) : std::string("/tmp/snout-tests")) + "/nrbf-oracle";
        std::filesystem::create_directories(dir_);
        // Both tools must be found, because the second lookup runs only if the first succeeds. The
        // problem is only recorded here; whether it fails or skips the tests is decided in
        // SetUp().
        if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) {
            problem_ = "mcs and mono were not found (install mono-devel: scripts/setup.sh)";
            return;
        }
        // mcs names the assembly after its output file, and BinaryFormatter stores assembly names
        // of user types in the stream. Renaming this file could therefore change the bytes the
        // tests compare.
        exe_ = dir_ + "/Assembly-CSharp.exe";
        const std::string source =
            std::string(SNOUT_SOURCE_DIR) + "/tools/nrbf-oracle/SaveOracle.cs";
        // Both output streams of the compiler go to the log, which the failure message below
        // quotes.
        const std::string cmd = "mcs -nologo -out:" + Quote(exe_) + " " + Quote(source) + " >" +
                                Quote(dir_ + "/mcs.log") + " 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            problem_ = "mcs failed: " + ReadText(dir_ + "/mcs.log");
        }
    }

    void SetUp() override {
        if (problem_.empty()) {
            return;
        }
        // Only the presence of the variable counts, not its value. FAIL() returns from SetUp(), so
        // the skip below is not reached, and the test body does not run in either case.
        if (std::getenv("CI") != nullptr) {
            FAIL() << problem_;
        }
        GTEST_SKIP() << problem_;
    }

    // Runs the oracle; returns its exit code, stdout in `out`.
    static int Oracle(const std::string& args, std::string& out) {
        // The caller quotes the paths inside args itself. Stdout and stderr go to separate files,
        // so a warning from mono cannot disturb the exact comparison of the output.
        const std::string cmd = "mono " + Quote(exe_) + " " + args + " >" +
                                Quote(dir_ + "/out.txt") + " 2>" + Quote(dir_ + "/err.txt");
        // This is the raw status of std::system: on Linux an exit code of 1 arrives as 256.
        // Compare it with zero only.
        const int rc = std::system(cmd.c_str());
        out = ReadText(dir_ + "/out.txt");
        // On failure the error text is appended, so a caller that streams `out` into its assertion
        // also shows the exception.
        if (rc != 0) {
            out += ReadText(dir_ + "/err.txt");
        }
        return rc;
    }

    static inline std::string dir_;
    static inline std::string exe_;
    // Empty means the oracle is ready to run; otherwise the reason that SetUp() reports.
    static inline std::string problem_;
};

// Direction one: Encode() writes the file, the reference formatter reads it, and its printed
// fields must equal the values that went in.
TEST_F(SaveFileOracle, FormatterReadsEveryFieldTheGameWrote) {
    for (const ValueSet& v : ValueSets()) {
        SCOPED_TRACE(v.name);
        const auto records = Records(v);
        auto encoded = SaveFileFormat::Encode(records);
        ASSERT_TRUE(encoded.ok()) << encoded.error;
        const std::string file = dir_ + "/game.dat";
        SaveTest::WriteBytes(file, encoded.bytes);
        std::string out;
        ASSERT_EQ(Oracle("read " + Quote(file), out), 0) << out;
        EXPECT_EQ(out, ReadOutput(records));
    }
}

// Direction two: the formatter builds the file from field lines, Decode() must return the same
// fields, and Encode() of the original records must give the same bytes.
TEST_F(SaveFileOracle, GameReadsWhatTheFormatterWroteAndWritesTheSameBytes) {
    for (const ValueSet& v : ValueSets()) {
        SCOPED_TRACE(v.name);
        const auto records = Records(v);
        const std::string values = dir_ + "/values.txt";
        const std::string file = dir_ + "/formatter.dat";
        // The temporary stream is closed at the end of this statement, so the values are on disk
        // before the oracle starts.
        std::ofstream(values) << FieldLines(records);
        std::string out;
        ASSERT_EQ(Oracle("write " + Quote(values) + " " + Quote(file), out), 0) << out;
        const auto bytes = SaveTest::ReadBytes(file);
        auto decoded = SaveFileFormat::Decode(bytes);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(FieldLines(decoded.records), FieldLines(records));
        EXPECT_EQ(SaveFileFormat::Encode(records).bytes, bytes);
    }
}

// A formatter file whose money record is of a class the game does not know: the other three
// records still read, the foreign one is skipped and reported.
TEST_F(SaveFileOracle, GameSkipsAFormatterRecordOfAForeignClass) {
    const std::string values = dir_ + "/values.txt";
    const std::string file = dir_ + "/formatter.dat";
    // Only two fields are given. The checks below rely on these two and on the money record
    // standing fourth in the list.
    std::ofstream(values) << "MoneySaveData.gold=5\nUpgradeSaveData.currentUpgradeLevel=1,2\n";
    std::string out;
    ASSERT_EQ(Oracle("write " + Quote(values) + " " + Quote(file), out), 0) << out;
    auto bytes = SaveTest::ReadBytes(file);
    // Rename the money record's class in place (same length): a class the game does not know.
    const std::string from = "Quorvale.Data.MoneySaveData";
    // Both names have 27 characters. The name is stored behind a length prefix, so an equal length
    // keeps the prefix and everything after it valid.
    const std::string to = "Quorvale.Data.EvilSaveDataX";
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // Without a match the copy below would write past the end of the buffer, so this has to stop
    // the test.
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);
    auto decoded = SaveFileFormat::Decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // A skipped record leaves ok() true and makes complete() false: the stream itself was
    // readable, but not every record was found.
    EXPECT_FALSE(decoded.complete());
    EXPECT_NE(decoded.Describe().find("a 'Quorvale.Data.EvilSaveDataX', which is no save record"),
              std::string::npos)
        << decoded.Describe();
    // The slot of the skipped record stays in the list as null, so the other records keep their
    // positions.
    EXPECT_EQ(decoded.records[3], nullptr);
    ASSERT_NE(decoded.records[0], nullptr);
    EXPECT_EQ(dynamic_cast<UpgradeSaveData&>(*decoded.records[0]).currentUpgradeLevel,
              (std::vector<std::int32_t>{1, 2}));
}

}  // namespace
