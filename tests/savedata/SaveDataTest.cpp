// SaveData: first start, round trip, damaged, partly wrong and unreadable files, catalogues
// grown since the save, failed writes, clearing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>

#include "engine/core/BackgroundFileWriter.h"
#include "engine/core/Files.h"
#include "savedata/SaveFixture.h"

using namespace Quorvale::Data;
using Quorvale::Data::Levels::LevelSaveData;
using SaveTest::SaveFixture;

namespace {

// Drives SaveData through whole save and load cycles against a real file. A typical test builds
// the catalogues, adds a SaveData (which loads at once), puts values in the assets, writes a file
// through Save or by hand, dirties the assets, loads, and compares the result with the first-start
// state or with exact values. Dirtying comes before loading because a load that did nothing would
// otherwise pass. Disk errors come from a global hook that returns an error number for a chosen
// step, and messages are read through a LogCapture opened before the call that logs them.
class SaveDataTest : public SaveFixture {
protected:
    // Sets every saved field of the assets to values unlike the first-start state.
    void DirtyAssets() {
        game->moneyData->SetMoney(777);
        for (auto& u : game->upgradeData->elements) {
            u.currentUpgradeLevel = 3;
        }
        auto& c = *game->customiztionData;
        for (auto* list : {&c.armor, &c.weapons, &c.helmets}) {
            for (auto& item : *list) {
                item.bought = true;
            }
        }
        for (auto& skin : c.skins) {
            skin.bought = true;
        }
        // Index 1 differs from the first-start index 0, so a load that skips one of these fields
        // is noticed. The catalogues need at least two items per category for it to be a real
        // item.
        c.skinCurrentIndex = c.armorCurrentIndex = c.weaponCurrentIndex = c.helmetCurrentIndex = 1;
        for (auto& level : game->levelData->levels) {
            level->opened = true;
            level->completed = true;
        }
        // A development first start completes all levels and a release one completes none. Level 0
        // is therefore wrong for the first and the other levels are wrong for the second, so one
        // dirty state serves both builds.
        game->levelData->levels[0]->completed = false;
    }

    // The four records as a player with these values would save them: every upgrade at 3,
    // skin 2 worn, every level opened, `gold` money.
    SaveFileFormat::Records GetRecords(int gold) {
        // The order is part of the format: upgrades, customization, levels, money. Other tests
        // pick records from this list by the positions 0 to 3.
        SaveFileFormat::Records records;
        auto up = std::make_unique<UpgradeSaveData>();
        up->currentUpgradeLevel.assign(game->upgradeData->elements.size(), 3);
        records.push_back(std::move(up));
        auto cu = std::make_unique<CustomizationSaveData>();
        // The armor, weapon and helmet lists stay empty, so a load treats these categories as
        // having no saved entries and gives them first-start ownership.
        cu->boughtSkins.assign(game->customiztionData->skins.size(), 1);
        // Skin 2 is neither the first-start value 0 nor the dirty value 1, so finding it after a
        // load proves that this record was applied. It needs a catalogue of at least three skins.
        cu->skinCurrentIndex = 2;
        records.push_back(std::move(cu));
        auto lv = std::make_unique<LevelSaveData>();
        lv->openedLevels.assign(game->levelData->levels.size(), 1);
        lv->completedLevels.assign(game->levelData->levels.size(), 0);
        records.push_back(std::move(lv));
        auto money = std::make_unique<MoneySaveData>();
        money->gold = gold;
        records.push_back(std::move(money));
        return records;
    }

    // Compares the assets with the state of a new player. The flag changes the level checks alone:
    // a release build opens level 0 and completes nothing, a development build opens and completes
    // all levels. The checks do not stop at the first mismatch, so one run lists all the wrong
    // fields.
    void ExpectFirstStart(bool development) {
        EXPECT_EQ(game->moneyData->Money(), 0);
        for (const auto& u : game->upgradeData->elements) {
            EXPECT_EQ(u.CurrentUpgradeLevel(), 0) << u.Name();
        }
        const auto& c = *game->customiztionData;
        // Generic, so it takes a list of any item type that has a `bought` member. Item 0 must be
        // owned and the rest must not.
        auto expectFirstOwned = [](const auto& list, const char* what) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i].bought, i == 0) << what << " " << i;
            }
        };
        expectFirstOwned(c.skins, "skin");
        expectFirstOwned(c.armor, "armor");
        expectFirstOwned(c.weapons, "weapon");
        expectFirstOwned(c.helmets, "helmet");
        EXPECT_EQ(c.skinCurrentIndex, 0);
        EXPECT_EQ(c.armorCurrentIndex, 0);
        EXPECT_EQ(c.weaponCurrentIndex, 0);
        EXPECT_EQ(c.helmetCurrentIndex, 0);
        const auto& levels = game->levelData->levels;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i]->opened, development || i == 0) << "level " << i;
            EXPECT_EQ(levels[i]->completed, development) << "level " << i;
        }
    }
};

TEST_F(SaveDataTest, FirstStartWithoutFileLoadsTheNewPlayerState) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        // Set before AddSaveData, because the load it starts picks the level state by the kind of
        // build.
        Engine::BuildInfo::SetDevelopmentBuildOverride(development ? 1 : 0);
        MakeGameData();
        DirtyAssets();
        int moneyEvents = 0;
        // Subscribed after DirtyAssets, so its write of 777 is not counted. The single event
        // expected below is the one write of the default money.
        game->moneyData->MoneyChanged.Subscribe(static_cast<const void*>(this),
                                                std::function<void()>([&] { ++moneyEvents; }));
        Engine::LogCapture log;
        AddSaveData();
        ExpectFirstStart(development);
        EXPECT_EQ(moneyEvents, 1);
        // Loading defaults must not create a file; that is left to the first save.
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_FALSE(log.Contains("Load File"));
        // Ends this round's SaveData before the next round builds new assets and adds another one.
        Engine::Object::DestroyImmediate(holder);
    }
}

TEST_F(SaveDataTest, SaveThenLoadRestoresEveryField) {
    MakeGameData();
    AddSaveData();
    game->moneyData->SetMoney(4321);
    // Holds both ends of the valid range, 0 and 10, and a different level for each of the six
    // upgrades, so entries stored in the wrong order would show.
    const int levels[] = {0, 1, 5, 10, 2, 7};
    for (int i = 0; i < 6; ++i) {
        game->upgradeData->elements[static_cast<std::size_t>(i)].currentUpgradeLevel = levels[i];
    }
    auto& c = *game->customiztionData;
    c.skins[2].bought = true;
    c.armor[1].bought = true;
    // Weapon 0 is owned on a first start. Taking it away shows that a saved false comes back as
    // false and is not replaced by the default.
    c.weapons[0].bought = false;
    c.weapons[3].bought = true;
    c.helmets[1].bought = true;
    c.skinCurrentIndex = 2;
    c.armorCurrentIndex = 1;
    c.weaponCurrentIndex = 3;
    c.helmetCurrentIndex = 1;
    auto& lv = game->levelData->levels;
    lv[1]->opened = lv[2]->opened = true;
    lv[0]->completed = lv[1]->completed = true;

    Engine::LogCapture log;
    saveData->Save();
    EXPECT_TRUE(log.Contains("<b>File saved at: </b>" + SavePath()));
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));

    // The file holds the four records in order, with today's catalogue lengths.
    auto decoded = SaveFileFormat::Decode(SaveTest::ReadBytes(SavePath()));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // The cast gives null if slot 2 holds another record, and the assertion after it then ends the
    // test before the pointer is used.
    auto* levelRecord = dynamic_cast<LevelSaveData*>(decoded.records[2].get());
    ASSERT_NE(levelRecord, nullptr);
    // The checks after the load do not cover this list, so it is checked in the file itself: one 0
    // for each of the five levels.
    EXPECT_EQ(levelRecord->collectedWeaponFragments, std::vector<std::int32_t>(5, 0));

    DirtyAssets();
    saveData->Load();
    EXPECT_TRUE(log.Contains("<b>Load File:</b> " + SavePath()));
    EXPECT_EQ(game->moneyData->Money(), 4321);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(game->upgradeData->elements[static_cast<std::size_t>(i)].CurrentUpgradeLevel(),
                  levels[i]);
    }
    auto bought = [](const auto& list) {
        std::vector<bool> out;
        out.reserve(list.size());
        for (const auto& item : list) {
            out.push_back(item.bought);
        }
        return out;
    };
    // The test sets skin 2 alone. Skin 0 is owned because AddSaveData loaded the first-start
    // state, and that state was saved along with the change; the same holds for armor 0, helmet 0
    // and the opened level 0.
    EXPECT_EQ(bought(c.skins), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(bought(c.armor), (std::vector<bool>{true, true}));
    EXPECT_EQ(bought(c.weapons), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(bought(c.helmets), (std::vector<bool>{true, true}));
    EXPECT_EQ(c.skinCurrentIndex, 2);
    EXPECT_EQ(c.armorCurrentIndex, 1);
    EXPECT_EQ(c.weaponCurrentIndex, 3);
    EXPECT_EQ(c.helmetCurrentIndex, 1);
    const bool opened[] = {true, true, true, false, false};
    const bool completed[] = {true, true, false, false, false};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lv[i]->opened, opened[i]) << i;
        EXPECT_EQ(lv[i]->completed, completed[i]) << i;
    }
}

TEST_F(SaveDataTest, QuittingTheApplicationSaves) {
    MakeGameData();
    AddSaveData();
    game->moneyData->SetMoney(55);
    // The test makes no call to Save, so the file read below has to come from the quit.
    runtime->Quit();
    auto decoded = SaveFileFormat::Decode(SaveTest::ReadBytes(SavePath()));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // Slot 3 is the money record. A cast to a reference throws on a wrong type, which fails the
    // test.
    EXPECT_EQ(dynamic_cast<MoneySaveData&>(*decoded.records[3]).gold, 55);
}

// Whatever the damage, the message is logged, the first-start state is loaded, the file is
// kept aside byte for byte, and the next save writes a good file beside it.
TEST_F(SaveDataTest, DamagedFilesAreLoggedKeptAsideAndReplacedByDefaults) {
    MakeGameData();
    std::vector<std::uint8_t> valid;
    {
        // Blank records are enough here, since the bytes are used for the half-length case alone.
        // Cutting a good stream makes the missing end the one thing wrong with it.
        SaveFileFormat::Records records;
        records.push_back(std::make_unique<UpgradeSaveData>());
        records.push_back(std::make_unique<CustomizationSaveData>());
        records.push_back(std::make_unique<LevelSaveData>());
        auto money = std::make_unique<MoneySaveData>();
        money->gold = 99;
        records.push_back(std::move(money));
        valid = SaveFileFormat::Encode(records).bytes;
    }
    const std::string text = "{\"money\": 1000000}";

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // Each case pairs the bytes with a part of the message they must cause. The last one has 300 *
    // 1024 = 307200 bytes, which is above the size limit, so the log must name the size and not
    // the content.
    const std::vector<Case> cases = {
        {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "serialization header"},
        {"empty", {}, "truncated"},
        {"cut in half",
         std::vector<std::uint8_t>(valid.begin(),
                                   valid.begin() + static_cast<long>(valid.size() / 2)),
         "truncated"},
        {"oversized", std::vector<std::uint8_t>(300 * 1024, 0), "larger than the limit"},
    };
    AddSaveData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the plain name for this round. With the earlier copy still there, this round's
        // file would be kept under the name ending in -2, as the step after the loop shows.
        std::filesystem::remove(SavePath() + ".damaged");
        SaveTest::WriteBytes(SavePath(), c.bytes);
        // Needed in each round, because the load of the round before has already left the assets
        // in the first-start state.
        DirtyAssets();
        Engine::LogCapture log;
        saveData->Load();
        EXPECT_TRUE(log.Contains(c.message));
        ExpectFirstStart(false);
        // The file is moved and not copied, so its old place is free for the next save.
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(SaveTest::ReadBytes(SavePath() + ".damaged"), c.bytes);
    }
    // A second damaged file does not replace the first one kept aside.
    SaveTest::WriteBytes(SavePath(), {1, 2, 3});
    // The copy from the last round of the loop still holds the plain name, so these three bytes go
    // to the next one.
    saveData->Load();
    EXPECT_EQ(SaveTest::ReadBytes(SavePath() + ".damaged-2"), (std::vector<std::uint8_t>{1, 2, 3}));

    game->moneyData->SetMoney(12);
    saveData->Save();
    saveData->Load();
    EXPECT_EQ(game->moneyData->Money(), 12);
    // A good save and load leave the kept-aside copies alone.
    EXPECT_TRUE(std::filesystem::exists(SavePath() + ".damaged"));
}

// A file saved when the catalogues were shorter loads the new entries as on a first start.
TEST_F(SaveDataTest, EntriesMissingFromAnOlderFileLoadFirstStartValues) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        Engine::BuildInfo::SetDevelopmentBuildOverride(development ? 1 : 0);
        // The armor catalogue starts empty, so the file gets a list without entries for it, while
        // the other categories get short lists. This covers both a category that is missing
        // entirely and one that is merely too short.
        MakeGameData(
            {.upgrades = 2, .skins = 1, .armor = 0, .weapons = 2, .helmets = 1, .levels = 2});
        AddSaveData();
        auto& c = *game->customiztionData;
        game->upgradeData->elements[0].currentUpgradeLevel = 4;
        game->upgradeData->elements[1].currentUpgradeLevel = 2;
        c.weapons[1].bought = true;
        c.weaponCurrentIndex = 1;
        game->levelData->levels[0]->completed = true;
        game->levelData->levels[1]->opened = true;
        // A development build has this level completed from the start. Saving false shows that the
        // value in the file wins over the build's default for entries the file does hold.
        game->levelData->levels[1]->completed = false;
        saveData->Save();

        // `c` was bound before this call and is read after it, so Resize has to grow that same
        // customization object and not put a new one in its place.
        Resize({.upgrades = 4, .skins = 3, .armor = 2, .weapons = 3, .helmets = 2, .levels = 4});
        DirtyAssets();
        saveData->Load();
        const auto& up = game->upgradeData->elements;
        EXPECT_EQ(up[0].CurrentUpgradeLevel(), 4);
        EXPECT_EQ(up[1].CurrentUpgradeLevel(), 2);
        EXPECT_EQ(up[2].CurrentUpgradeLevel(), 0);
        EXPECT_EQ(up[3].CurrentUpgradeLevel(), 0);
        EXPECT_TRUE(c.skins[0].bought);
        EXPECT_FALSE(c.skins[1].bought);
        EXPECT_FALSE(c.skins[2].bought);
        EXPECT_TRUE(c.armor[0].bought);  // the category had no entry at all
        EXPECT_FALSE(c.armor[1].bought);
        EXPECT_TRUE(c.weapons[1].bought);
        EXPECT_FALSE(c.weapons[2].bought);
        EXPECT_EQ(c.weaponCurrentIndex, 1);
        const auto& lv = game->levelData->levels;
        EXPECT_TRUE(lv[0]->opened && lv[0]->completed);
        EXPECT_TRUE(lv[1]->opened && !lv[1]->completed);
        // Levels 2 and 3 are past the end of the saved lists of two, so they take the first-start
        // value, which depends on the build. Levels 0 and 1 above come from the file in both
        // rounds.
        for (int i : {2, 3}) {
            EXPECT_EQ(lv[static_cast<std::size_t>(i)]->opened, development) << i;
            EXPECT_EQ(lv[static_cast<std::size_t>(i)]->completed, development) << i;
        }
        Engine::Object::DestroyImmediate(holder);
        // A file left here would be loaded by the next round's AddSaveData, which would then not
        // begin from a first start.
        std::filesystem::remove(SavePath());
    }
}

// Values no game build writes (edited or foreign files) are brought into range so that
// prices and catalogue lookups stay valid.
TEST_F(SaveDataTest, OutOfRangeLevelsAndIndexesAreBroughtIntoRange) {
    MakeGameData({.upgrades = 3, .skins = 2, .armor = 2, .weapons = 2, .helmets = 2, .levels = 1});
    AddSaveData();
    SaveFileFormat::Records records;
    auto up = std::make_unique<UpgradeSaveData>();
    // One value above the range, one below it and the largest 32-bit integer. They load as 10, 0
    // and 10.
    up->currentUpgradeLevel = {99, -3, 2147483647};
    records.push_back(std::move(up));
    auto cu = std::make_unique<CustomizationSaveData>();
    // Skins are the one category with saved ownership here. The other three lists stay empty, so
    // after the load just item 0 is owned in each of them.
    cu->boughtSkins = {1, 1};
    cu->skinCurrentIndex = 1;
    // With two items per category, 7 is past the end and -1 is before the start, so both fall back
    // to 0. Skin 1 above is inside the catalogue and owned, so it stays.
    cu->armorCurrentIndex = 7;
    cu->weaponCurrentIndex = -1;
    cu->helmetCurrentIndex = 1;
    records.push_back(std::move(cu));
    records.push_back(std::make_unique<LevelSaveData>());
    records.push_back(std::make_unique<MoneySaveData>());
    WriteRecords(records);

    Engine::LogCapture log;
    saveData->Load();
    const auto& u = game->upgradeData->elements;
    EXPECT_EQ(u[0].CurrentUpgradeLevel(), 10);
    EXPECT_EQ(u[1].CurrentUpgradeLevel(), 0);
    EXPECT_EQ(u[2].CurrentUpgradeLevel(), 10);
    // Asks for a price at the corrected level 10. Without the correction, the price would be
    // worked out from 2147483647.
    EXPECT_GT(u[2].Price(), 0);
    EXPECT_TRUE(log.Contains("level 99 of upgrade 'upgrade0' is out of range"));
    const auto& c = *game->customiztionData;
    EXPECT_EQ(c.skinCurrentIndex, 1);
    EXPECT_EQ(c.armorCurrentIndex, 0);
    EXPECT_EQ(c.weaponCurrentIndex, 0);
    // Helmet 1 is inside the catalogue but the file does not own it.
    EXPECT_EQ(c.helmetCurrentIndex, 0);
    EXPECT_TRUE(log.Contains("worn helmet 1 is not owned, using item 0"));
    EXPECT_TRUE(log.Contains("worn armor index 7"));
    // Empty level arrays: the level loads as on a first start.
    EXPECT_TRUE(game->levelData->levels[0]->opened);
}

// A write that fails leaves the previous file as it was.
TEST_F(SaveDataTest, FailedSaveKeepsThePreviousFile) {
    MakeGameData();
    AddSaveData();
    game->moneyData->SetMoney(10);
    saveData->Save();
    const auto before = SaveTest::ReadBytes(SavePath());
    // The disk fills up while the new file is written.
    Engine::SetFileFaultHook([](Engine::FileStep step, const std::string&) {
        return step == Engine::FileStep::Write ? ENOSPC : 0;
    });
    game->moneyData->SetMoney(20);
    Engine::LogCapture log;
    saveData->Save();
    Engine::SetFileFaultHook({});
    EXPECT_TRUE(log.Contains("Save file not written"));
    EXPECT_EQ(SaveTest::ReadBytes(SavePath()), before);
    // The 20 exists in memory alone, so loading the untouched file brings back the 10 saved before
    // the fault.
    saveData->Load();
    EXPECT_EQ(game->moneyData->Money(), 10);
}

// Saves are written off the frame thread and only when the progress changed: a save of what the
// file already holds writes nothing, while a change, a removed file or a write that failed
// before is written.
TEST_F(SaveDataTest, OnlyChangedProgressIsWrittenAndEveryChangeLands) {
    MakeGameData();
    AddSaveData();
    // Atomic because the hook can run on the thread that writes files while the test reads and
    // sets these values.
    std::atomic<int> writes{0};
    std::atomic<int> failWith{0};
    const std::string path = SavePath();
    // Counts attempts, not successes: the counter goes up before the error number is returned, so
    // a write that fails counts as well. Other steps and other paths pass with 0 and are not
    // counted.
    Engine::SetFileFaultHook([&](Engine::FileStep step, const std::string& p) {
        if (step != Engine::FileStep::CreateTemporary || p != path)
            return 0;
        ++writes;
        return failWith.load();
    });
    // Waits for pending writes first, so that the load reads what the last save produced and the
    // result is the money on disk.
    const auto savedMoney = [&] {
        Engine::FlushAllFileWrites();
        saveData->Load();
        return game->moneyData->Money();
    };
    // `writesAfter` is the running total since the start of the test, not the number of writes of
    // this step.
    struct Step {
        const char* what;
        std::function<void()> act;
        int writesAfter;
    };
    // The steps build on each other and cannot be reordered. The total stays at 1 while the
    // progress equals the file, then goes to 2 for the new amount, 3 for the removed file, 4 for
    // the failing attempt and 5 for its repeat.
    const Step steps[] = {
        {"first save",
         [&] {
             game->moneyData->SetMoney(10);
             saveData->Save();
         },
         1},
        {"same progress", [&] { saveData->Save(); }, 1},
        {"quit with the same progress", [&] { runtime->Quit(); }, 1},
        {"after a load of the file",
         [&] {
             saveData->Load();
             saveData->Save();
         },
         1},
        {"changed progress",
         [&] {
             game->moneyData->SetMoney(11);
             saveData->Save();
         },
         2},
        {"the file removed meanwhile",
         [&] {
             // A write still pending could put the file back after it is removed, so the queue is
             // emptied first.
             Engine::FlushAllFileWrites();
             std::filesystem::remove(path);
             saveData->Save();
         },
         3},
        {"a write that fails",
         [&] {
             failWith = EIO;
             game->moneyData->SetMoney(12);
             saveData->Save();
             // The flush has to come before the error is switched off, or the pending write might
             // run without it and succeed.
             Engine::FlushAllFileWrites();
             failWith = 0;
         },
         4},
        {"the same progress after the failure", [&] { saveData->Save(); }, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Engine::FlushAllFileWrites();
        EXPECT_EQ(writes.load(), step.writesAfter);
        // Holds after the failing step too, since a failed write leaves the earlier file in place.
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    // The amount 12 was first saved in the failing step. Finding it on disk shows that the failed
    // write was not remembered as done and that the next save, with unchanged progress, wrote it.
    EXPECT_EQ(savedMoney(), 12);
}

// A save that exists but cannot be read is not a damaged one: the game plays on first-start
// values and says so, the file is neither moved nor overwritten (not even at quit), and once it
// reads again its progress wins.
TEST_F(SaveDataTest, AnUnreadableSaveIsLeftAloneUntilItReadsAgain) {
    struct Fault {
        const char* name;
        Engine::FileStep step;
        int error;
        const char* message;
    };
    // One fault strikes while the file is opened and the other while it is read, as either can
    // stop a load of a good file. The messages are the system's texts for the two error numbers.
    const Fault faults[] = {
        {"input/output error", Engine::FileStep::Read, EIO, "Input/output error"},
        {"no permission", Engine::FileStep::Open, EACCES, "Permission denied"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        MakeGameData();
        {
            SaveFileFormat::Records records = GetRecords(500);
            WriteRecords(records);
        }
        const auto good = SaveTest::ReadBytes(SavePath());
        const std::string path = SavePath();
        // The hook fails one reading step of this one path and does not block writing. If the file
        // stays unchanged below, it is because SaveData declines to write, not because the fault
        // stopped it.
        Engine::SetFileFaultHook([&](Engine::FileStep step, const std::string& p) {
            return step == f.step && p == path ? f.error : 0;
        });
        DirtyAssets();
        Engine::LogCapture log;
        AddSaveData();
        ExpectFirstStart(false);
        EXPECT_TRUE(log.Contains(f.message));
        EXPECT_TRUE(log.Contains("playing on first-start values"));
        // Separates this case from a damaged file, which is moved aside and leaves saving
        // possible.
        EXPECT_FALSE(saveData->CanWrite());

        // A real change, so the next two saves have something to write and cannot be skipped as
        // unchanged progress.
        game->moneyData->SetMoney(5);
        saveData->Save();
        runtime->Quit();  // saves again at quit
        EXPECT_TRUE(log.Contains("Save file not written"));
        EXPECT_EQ(SaveTest::ReadBytes(SavePath()), good);
        EXPECT_FALSE(std::filesystem::exists(SavePath() + ".damaged"));

        // The disk recovers: the next save reads the file first, and the file wins.
        Engine::SetFileFaultHook({});
        // Reads before it writes: the 5 earned in memory gives way to the 500 in the file, and the
        // file's bytes stay the same. From here on saving works normally, which the 501 below
        // confirms.
        saveData->Save();
        EXPECT_EQ(game->moneyData->Money(), 500);
        EXPECT_EQ(game->upgradeData->elements[0].CurrentUpgradeLevel(), 3);
        EXPECT_EQ(SaveTest::ReadBytes(SavePath()), good);
        EXPECT_TRUE(saveData->CanWrite());
        game->moneyData->SetMoney(501);
        saveData->Save();
        saveData->Load();
        EXPECT_EQ(game->moneyData->Money(), 501);

        // Quit was called on this runtime, so the next round needs a new one. Assigning without
        // the reset would build the new runtime while the old one still exists.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        std::filesystem::remove(SavePath());
    }
}

// Something that is no regular file where the save belongs (a FIFO, a folder, a link) is
// reported, not waited on, and not replaced.
TEST_F(SaveDataTest, NoRegularFileInPlaceOfTheSaveIsReportedAndKept) {
    MakeGameData();
    // A valid save with 800 money, used as the target of the link. A load that followed the link
    // would bring in the 800 and fail the first-start check.
    const std::string elsewhere = tempDir + "/elsewhere.dat";
    {
        SaveFileFormat::Records records = GetRecords(800);
        auto encoded = SaveFileFormat::Encode(records);
        SaveTest::WriteBytes(elsewhere, encoded.bytes);
    }
    const auto elsewhereBytes = SaveTest::ReadBytes(elsewhere);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
        std::filesystem::file_type type;
    };
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a load
    // that simply opened the path would hang on the first case.
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0); }, "is a FIFO",
         std::filesystem::file_type::fifo},
        {"folder", [&] { std::filesystem::create_directory(SavePath()); }, "is a directory",
         std::filesystem::file_type::directory},
        {"link", [&] { std::filesystem::create_symlink(elsewhere, SavePath()); }, "symbolic link",
         std::filesystem::file_type::symlink},
    };
    AddSaveData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handles whatever the round before left behind: it deletes a folder, and for a link it
        // removes the link itself and not the file it points to.
        std::filesystem::remove_all(SavePath());
        c.make();
        Engine::LogCapture log;
        DirtyAssets();
        saveData->Load();
        ExpectFirstStart(false);
        EXPECT_TRUE(log.Contains(c.reason));
        saveData->Save();
        // Looks at the entry itself. The plain status call would follow the link and report a
        // regular file, which would hide whether the link is still there.
        EXPECT_EQ(std::filesystem::symlink_status(SavePath()).type(), c.type);
    }
    EXPECT_EQ(SaveTest::ReadBytes(elsewhere), elsewhereBytes);
}

// A save that reads but is partly wrong loads every record it holds; only the rest start over.
// The file is still kept aside, and the next save writes a complete one.
TEST_F(SaveDataTest, APartlyWrongSaveLoadsEveryRecordThatReads) {
    MakeGameData();
    // Replaces the first match in place, so `to` must be as long as `from`; the bytes after it do
    // not move.
    auto patched = [&](const std::vector<std::uint8_t>& bytes, const std::string& from,
                       const std::string& to) {
        auto out = bytes;
        auto at = std::search(out.begin(), out.end(), from.begin(), from.end());
        EXPECT_NE(at, out.end());
        std::copy(to.begin(), to.end(), at);
        return out;
    };
    auto encode = [&](std::initializer_list<int> order) {
        SaveFileFormat::Records picked;
        for (int i : order) {
            // Builds a fresh set of four for each index and moves one record out of it, so the
            // same index can appear twice, as in 0, 1, 2, 2, 3.
            picked.push_back(std::move(GetRecords(99)[static_cast<std::size_t>(i)]));
        }
        return SaveFileFormat::Encode(picked).bytes;
    };
    // The three flags say which records must load from the file; a false one must give first-start
    // values. Customization has no flag because it loads in each case.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool upgrades, levels, money;
        const char* message;
    };
    const Case cases[] = {
        {"money first, upgrades last", encode({3, 1, 2, 0}), true, true, true,
         "entry 0 of the list is the Quorvale.Data.MoneySaveData"},
        {"money missing", encode({0, 1, 2}), true, true, false,
         "no Quorvale.Data.MoneySaveData record"},
        // Same length as the level record's class, so the stream stays well-formed.
        {"level record of a foreign class",
         patched(encode({0, 1, 2, 3}), "Levels.LevelSaveData", "Levels.QuestSaveData"), true, false,
         true, "'Quorvale.Data.Levels.QuestSaveData', which is no save record"},
        {"level record twice", encode({0, 1, 2, 2, 3}), true, true, true,
         "repeats the Quorvale.Data.Levels.LevelSaveData"},
    };
    AddSaveData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SavePath() + ".damaged");
        SaveTest::WriteBytes(SavePath(), c.bytes);
        DirtyAssets();
        // The saved records hold level 3 and DirtyAssets sets 3 as well. Changing this one to 7
        // tells a loaded 3 from a value that was not touched.
        game->upgradeData->elements[0].currentUpgradeLevel = 7;
        Engine::LogCapture log;
        saveData->Load();
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_EQ(game->upgradeData->elements[0].CurrentUpgradeLevel(), c.upgrades ? 3 : 0);
        EXPECT_EQ(game->moneyData->Money(), c.money ? 99 : 0);
        // Level 1 is used because level 0 is open on a first start too and would not show whether
        // the record was lost.
        EXPECT_EQ(game->levelData->levels[1]->opened, c.levels);
        EXPECT_EQ(game->customiztionData->skinCurrentIndex, 2);
        EXPECT_EQ(SaveTest::ReadBytes(SavePath() + ".damaged"), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_TRUE(saveData->CanWrite());
    }
    // The last case's file was moved aside, so this save starts from an empty place and has to
    // write all four records itself.
    saveData->Save();
    EXPECT_TRUE(SaveFileFormat::Decode(SaveTest::ReadBytes(SavePath())).complete());
}

// Every name for a kept-aside copy is taken: the damaged file stays where it is and is not
// overwritten, and no earlier copy is touched.
TEST_F(SaveDataTest, WithNoFreeNameTheDamagedFileIsNeverOverwritten) {
    MakeGameData();
    // Takes each name a copy could get: the first has no number and the following ones run from 2
    // up to the limit. Each file holds its own number modulo 256, so an overwritten copy can be
    // recognized.
    for (int n = 1; n <= SaveData::kMaxDamagedCopies; ++n) {
        const std::string name =
            n == 1 ? SavePath() + ".damaged" : SavePath() + ".damaged-" + std::to_string(n);
        SaveTest::WriteBytes(name, {static_cast<std::uint8_t>(n % 256)});
    }
    const std::vector<std::uint8_t> damaged = {9, 9, 9};
    SaveTest::WriteBytes(SavePath(), damaged);
    Engine::LogCapture log;
    AddSaveData();
    ExpectFirstStart(false);
    EXPECT_TRUE(log.Contains("no free name"));
    // Changes the progress so that the save at quit has a reason to write. The damaged bytes must
    // still be there afterwards.
    game->moneyData->SetMoney(30);
    runtime->Quit();
    EXPECT_EQ(SaveTest::ReadBytes(SavePath()), damaged);
    EXPECT_EQ(SaveTest::ReadBytes(SavePath() + ".damaged"), (std::vector<std::uint8_t>{1}));
    // 1000 modulo 256 is 232, as 3 * 256 = 768 leaves 232.
    EXPECT_EQ(SaveTest::ReadBytes(SavePath() + ".damaged-1000"),
              (std::vector<std::uint8_t>{1000 % 256}));
}

TEST_F(SaveDataTest, ClearDataDeletesFileAndPreferencesAndLoadsDefaults) {
    MakeGameData();
    AddSaveData();
    game->moneyData->SetMoney(300);
    saveData->Save();
    // Preferences are kept apart from the save file, so clearing has to remove them as well.
    Engine::Preferences::SetString("localization", "German");
    Engine::Preferences::SetInt("indQual", 2);
    saveData->ClearData();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(Engine::Preferences::HasKey("localization"));
    EXPECT_FALSE(Engine::Preferences::HasKey("indQual"));
    // The assets in memory go back to the defaults along with the file, without a separate Load.
    EXPECT_EQ(game->moneyData->Money(), 0);
}

}  // namespace

// A scene started without the level or customization catalogue (a city run straight from the
// command line) loads the save, earns coins and saves on quit: the money is written, and the
// records of the missing catalogues keep what the file held, whether the catalogue is empty
// or not there at all.
TEST_F(SaveDataTest, ARunWithoutLevelOrItemCataloguesKeepsTheSavedProgress) {
    for (const bool absent : {false, true}) {
        SCOPED_TRACE(absent ? "catalogues null" : "catalogues empty");
        // The file from the first round would otherwise be loaded by AddSaveData in the second.
        std::filesystem::remove(SavePath());
        MakeGameData();
        AddSaveData();
        auto& lv = game->levelData->levels;
        lv[1]->opened = lv[2]->opened = true;
        lv[0]->completed = lv[1]->completed = true;
        game->customiztionData->skins[2].bought = true;
        game->customiztionData->skinCurrentIndex = 2;
        game->moneyData->SetMoney(100);
        saveData->Save();
        // These shared pointers keep the full catalogues alive while the game data points to none.
        // `lv` refers into the level catalogue and stays valid for the same reason, and both are
        // put back for the last load.
        const auto full = game->levelData;
        const auto items = game->customiztionData;

        // The run: no catalogues, the file loaded as the holder wakes, coins collected.
        game->levelData = absent ? nullptr : std::make_shared<Levels::LevelData>();
        game->customiztionData =
            absent ? nullptr : std::make_shared<Quorvale::Menu::Customization::CustomizationData>();
        // Besides the money, this load has to remember the level and customization records, as
        // there is no catalogue to put them in and the next save needs them.
        saveData->Load();
        EXPECT_EQ(game->moneyData->Money(), 100);
        game->moneyData->SetMoney(game->moneyData->Money() + 25);
        Engine::LogCapture log;
        saveData->Save();
        EXPECT_TRUE(log.Contains("level record has no catalogue in this run"));

        auto decoded = SaveFileFormat::Decode(SaveTest::ReadBytes(SavePath()));
        // All four records must be present, although two of them have no catalogue to take their
        // values from.
        ASSERT_TRUE(decoded.complete()) << decoded.Describe();
        auto& levels = dynamic_cast<LevelSaveData&>(*decoded.records[2]);
        // Five entries with the first two set, just as saved before the catalogues went away. A
        // record built from this run's catalogues would have no entries.
        EXPECT_EQ(levels.completedLevels, (std::vector<std::uint8_t>{1, 1, 0, 0, 0}));
        EXPECT_EQ(levels.openedLevels, (std::vector<std::uint8_t>{1, 1, 1, 0, 0}));
        auto& custom = dynamic_cast<CustomizationSaveData&>(*decoded.records[1]);
        EXPECT_EQ(custom.boughtSkins, (std::vector<std::uint8_t>{1, 0, 1}));
        EXPECT_EQ(custom.skinCurrentIndex, 2);
        EXPECT_EQ(dynamic_cast<MoneySaveData&>(*decoded.records[3]).gold, 125);

        // A later save in the same run still keeps them; the next full game gets them back.
        saveData->Save();
        game->levelData = full;
        game->customiztionData = items;
        // Clears the flags in the restored catalogue, so the completed levels checked below must
        // come from the file.
        for (auto& level : lv)
            level->completed = false;
        saveData->Load();
        EXPECT_TRUE(lv[0]->completed && lv[1]->completed && !lv[2]->completed);
        EXPECT_TRUE(lv[2]->opened);
        EXPECT_TRUE(items->skins[2].bought);
        EXPECT_EQ(game->moneyData->Money(), 125);
        Engine::Object::DestroyImmediate(holder);
    }
}
