// The save stream against a file written by the .NET BinaryFormatter (Mono) and against
// streams that are valid MS-NRBF but not a save file.
#include <gtest/gtest.h>

#include "savedata/SaveFixture.h"

using namespace Quorvale::Data;
using Quorvale::Data::Levels::LevelSaveData;

namespace {

// Tests the save encoder and decoder on bytes alone, without any game data. A stored formatter
// file and a function that builds the same values anchor both directions: encoding must give
// exactly those bytes, and decoding must give those values. The other tests cut the file at each
// shorter length, or encode lists with missing, repeated or misplaced records. A cut stream must
// give an error and no records, while a well-formed list gives what it holds along with a
// description of what is wrong.
const std::string kFormatterFile =
    std::string(SNOUT_SOURCE_DIR) + "/tests/savedata/data/formatter_save.bin";

// The values the fixture file was written with.
SaveFileFormat::Records FixtureRecords() {
    // These values must match the stored file exactly, since the writing test compares all its
    // bytes. The lists have different lengths, and the armor and helmet indexes keep their default
    // of 0.
    SaveFileFormat::Records records;
    auto up = std::make_unique<UpgradeSaveData>();
    up->currentUpgradeLevel = {1, 2, 3, 0, 0, 5};
    auto cu = std::make_unique<CustomizationSaveData>();
    cu->boughtSkins = {1, 0};
    cu->boughtArmor = {1};
    cu->boughtWeapon = {1, 0, 1};
    cu->boughtHelmet = {1};
    cu->skinCurrentIndex = 1;
    cu->weaponCurrentIndex = 2;
    auto lv = std::make_unique<LevelSaveData>();
    lv->openedLevels = {1, 1, 0};
    lv->completedLevels = {1, 0, 0};
    lv->collectedWeaponFragments = {0, 0, 0};
    auto money = std::make_unique<MoneySaveData>();
    money->gold = 1234;
    records.push_back(std::move(up));
    records.push_back(std::move(cu));
    records.push_back(std::move(lv));
    records.push_back(std::move(money));
    return records;
}

}  // namespace

TEST(SaveFileFormat, WritesTheFormatterFileByteForByte) {
    auto encoded = SaveFileFormat::Encode(FixtureRecords());
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    // Stricter than a round trip, which would also pass if writer and reader shared the same
    // mistake.
    EXPECT_EQ(encoded.bytes, SaveTest::ReadBytes(kFormatterFile));
}

TEST(SaveFileFormat, ReadsTheFormatterFile) {
    auto decoded = SaveFileFormat::Decode(SaveTest::ReadBytes(kFormatterFile));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // Stops the test before the slots are used if the count is wrong.
    ASSERT_EQ(decoded.records.size(), 4u);
    auto& up = dynamic_cast<UpgradeSaveData&>(*decoded.records[0]);
    auto& cu = dynamic_cast<CustomizationSaveData&>(*decoded.records[1]);
    auto& lv = dynamic_cast<LevelSaveData&>(*decoded.records[2]);
    auto& money = dynamic_cast<MoneySaveData&>(*decoded.records[3]);
    EXPECT_EQ(up.currentUpgradeLevel, (std::vector<std::int32_t>{1, 2, 3, 0, 0, 5}));
    EXPECT_EQ(cu.boughtSkins, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(cu.boughtArmor, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(cu.boughtWeapon, (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(cu.boughtHelmet, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(cu.skinCurrentIndex, 1);
    EXPECT_EQ(cu.armorCurrentIndex, 0);
    EXPECT_EQ(cu.weaponCurrentIndex, 2);
    EXPECT_EQ(cu.helmetCurrentIndex, 0);
    EXPECT_EQ(lv.openedLevels, (std::vector<std::uint8_t>{1, 1, 0}));
    EXPECT_EQ(lv.completedLevels, (std::vector<std::uint8_t>{1, 0, 0}));
    EXPECT_EQ(money.gold, 1234);
}

TEST(SaveFileFormat, EveryTruncationOfTheFormatterFileIsRejected) {
    const auto full = SaveTest::ReadBytes(kFormatterFile);
    // Starts with no bytes at all and ends one byte short of the whole file, so the valid file
    // itself is left out.
    for (std::size_t n = 0; n < full.size(); ++n) {
        auto decoded = SaveFileFormat::Decode(std::span(full.data(), n));
        EXPECT_FALSE(decoded.ok()) << n;
        // A cut late in the stream may come after whole records, yet none of them may be handed
        // out.
        EXPECT_TRUE(decoded.records.empty()) << n;
    }
}

// Lists that are well-formed streams but not the four records in order.
// A list that is not exactly the four records in order still gives every record it holds,
// each in its slot, with one problem per deviation.
TEST(SaveFileFormat, ListsThatAreNotTheFourRecordsGiveWhatTheyHold) {
    // Encodes one record per number, in the given order and with repeats: 0 upgrades, 1
    // customization, 2 levels, 3 money. Money gets 40 so that a loaded record differs from a blank
    // one.
    auto make = [](std::initializer_list<int> kinds) {
        SaveFileFormat::Records r;
        for (int k : kinds) {
            if (k == 0)
                r.push_back(std::make_unique<UpgradeSaveData>());
            if (k == 1)
                r.push_back(std::make_unique<CustomizationSaveData>());
            if (k == 2)
                r.push_back(std::make_unique<LevelSaveData>());
            if (k == 3) {
                auto money = std::make_unique<MoneySaveData>();
                money->gold = 40;
                r.push_back(std::move(money));
            }
        }
        return SaveFileFormat::Encode(r).bytes;
    };
    // `problems` are parts of the description that must all appear, and `present` tells for each
    // of the four slots whether a record is expected there.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<const char*> problems;
        std::vector<bool> present;
    };
    const Case cases[] = {
        {"three records",
         make({0, 1, 2}),
         {"holds 3 records, expected 4", "no Quorvale.Data.MoneySaveData record"},
         {true, true, true, false}},
        {"five records",
         make({0, 1, 2, 3, 3}),
         {"holds 5 records", "entry 4 of the list repeats the Quorvale.Data.MoneySaveData"},
         {true, true, true, true}},
        {"money first",
         make({3, 1, 2, 0}),
         {"entry 0 of the list is the Quorvale.Data.MoneySaveData, expected the "
          "Quorvale.Data.UpgradeSaveData"},
         {true, true, true, true}},
        {"level twice",
         make({0, 1, 2, 2}),
         {"entry 3 of the list repeats the Quorvale.Data.Levels.LevelSaveData",
          "no Quorvale.Data.MoneySaveData record"},
         {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = SaveFileFormat::Decode(c.bytes);
        // The two results differ: ok means the stream could be read, complete means it held
        // exactly the four records in order. These lists are the first without being the second.
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_FALSE(decoded.complete());
        for (const char* p : c.problems) {
            EXPECT_NE(decoded.Describe().find(p), std::string::npos) << decoded.Describe();
        }
        // The result has four slots whatever the list held, and a missing record is a null slot.
        // In the case 3, 1, 2, 0 the money comes first in the stream but must end up in slot 3.
        ASSERT_EQ(decoded.records.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(decoded.records[i] != nullptr, c.present[i]) << "slot " << i;
        }
        if (decoded.records[3]) {
            EXPECT_EQ(dynamic_cast<MoneySaveData&>(*decoded.records[3]).gold, 40);
        }
    }
    // The counterpart to the cases above: the same helper with the right list must count as
    // complete.
    EXPECT_TRUE(SaveFileFormat::Decode(make({0, 1, 2, 3})).complete());
}
