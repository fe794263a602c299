// SaveData: first start, round trip, damaged files, catalogues grown since the save, failed
// writes, clearing.
#include <gtest/gtest.h>

#include "savedata/SaveFixture.h"

using namespace Quorvale::Data;
using Quorvale::Data::Levels::LevelSaveData;
using SaveTest::SaveFixture;

namespace {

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
        c.skinCurrentIndex = c.armorCurrentIndex = c.weaponCurrentIndex = c.helmetCurrentIndex = 1;
        for (auto& level : game->levelData->levels) {
            level->opened = true;
            level->completed = true;
        }
        game->levelData->levels[0]->completed = false;
    }

    void ExpectFirstStart(bool development) {
        EXPECT_EQ(game->moneyData->Money(), 0);
        for (const auto& u : game->upgradeData->elements) {
            EXPECT_EQ(u.CurrentUpgradeLevel(), 0) << u.Name();
        }
        const auto& c = *game->customiztionData;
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
        Engine::BuildInfo::SetDevelopmentBuildOverride(development ? 1 : 0);
        MakeGameData();
        DirtyAssets();
        int moneyEvents = 0;
        game->moneyData->MoneyChanged.Subscribe(static_cast<const void*>(this),
                                                std::function<void()>([&] { ++moneyEvents; }));
        Engine::LogCapture log;
        AddSaveData();
        ExpectFirstStart(development);
        EXPECT_EQ(moneyEvents, 1);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_FALSE(log.Contains("Load File"));
        Engine::Object::DestroyImmediate(holder);
    }
}

TEST_F(SaveDataTest, SaveThenLoadRestoresEveryField) {
    MakeGameData();
    AddSaveData();
    game->moneyData->SetMoney(4321);
    const int levels[] = {0, 1, 5, 10, 2, 7};
    for (int i = 0; i < 6; ++i) {
        game->upgradeData->elements[static_cast<std::size_t>(i)].currentUpgradeLevel = levels[i];
    }
    auto& c = *game->customiztionData;
    c.skins[2].bought = true;
    c.armor[1].bought = true;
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
    auto* levelRecord = dynamic_cast<LevelSaveData*>(decoded.records[2].get());
    ASSERT_NE(levelRecord, nullptr);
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
        for (const auto& item : list) {
            out.push_back(item.bought);
        }
        return out;
    };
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
    runtime->Quit();
    auto decoded = SaveFileFormat::Decode(SaveTest::ReadBytes(SavePath()));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(dynamic_cast<MoneySaveData&>(*decoded.records[3]).gold, 55);
}

// Whatever the damage, the message is logged, the first-start state is loaded, the file is
// kept aside byte for byte, and the next save writes a good file beside it.
TEST_F(SaveDataTest, DamagedFilesAreLoggedKeptAsideAndReplacedByDefaults) {
    MakeGameData();
    std::vector<std::uint8_t> valid;
    {
        SaveFileFormat::Records records;
        records.push_back(std::make_unique<UpgradeSaveData>());
        records.push_back(std::make_unique<CustomizationSaveData>());
        records.push_back(std::make_unique<LevelSaveData>());
        auto money = std::make_unique<MoneySaveData>();
        money->gold = 99;
        records.push_back(std::move(money));
        valid = SaveFileFormat::Encode(records).bytes;
    }
    SaveFileFormat::Records swapped;
    swapped.push_back(std::make_unique<MoneySaveData>());
    swapped.push_back(std::make_unique<CustomizationSaveData>());
    swapped.push_back(std::make_unique<LevelSaveData>());
    swapped.push_back(std::make_unique<UpgradeSaveData>());
    const std::string text = "{\"money\": 1000000}";

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "serialization header"},
        {"empty", {}, "truncated"},
        {"cut in half",
         std::vector<std::uint8_t>(valid.begin(),
                                   valid.begin() + static_cast<long>(valid.size() / 2)),
         "truncated"},
        {"records in another order", SaveFileFormat::Encode(swapped).bytes,
         "entry 0 of the list is not a Quorvale.Data.UpgradeSaveData"},
        {"oversized", std::vector<std::uint8_t>(300 * 1024, 0), "exceeds the limit"},
    };
    AddSaveData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SavePath() + ".damaged");
        SaveTest::WriteBytes(SavePath(), c.bytes);
        DirtyAssets();
        Engine::LogCapture log;
        saveData->Load();
        EXPECT_TRUE(log.Contains(c.message));
        ExpectFirstStart(false);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(SaveTest::ReadBytes(SavePath() + ".damaged"), c.bytes);
    }
    // A second damaged file does not replace the first one kept aside.
    SaveTest::WriteBytes(SavePath(), {1, 2, 3});
    saveData->Load();
    EXPECT_EQ(SaveTest::ReadBytes(SavePath() + ".damaged-2"), (std::vector<std::uint8_t>{1, 2, 3}));

    game->moneyData->SetMoney(12);
    saveData->Save();
    saveData->Load();
    EXPECT_EQ(game->moneyData->Money(), 12);
    EXPECT_TRUE(std::filesystem::exists(SavePath() + ".damaged"));
}

// A file saved when the catalogues were shorter loads the new entries as on a first start.
TEST_F(SaveDataTest, EntriesMissingFromAnOlderFileLoadFirstStartValues) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        Engine::BuildInfo::SetDevelopmentBuildOverride(development ? 1 : 0);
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
        game->levelData->levels[1]->completed = false;
        saveData->Save();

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
        for (int i : {2, 3}) {
            EXPECT_EQ(lv[static_cast<std::size_t>(i)]->opened, development) << i;
            EXPECT_EQ(lv[static_cast<std::size_t>(i)]->completed, development) << i;
        }
        Engine::Object::DestroyImmediate(holder);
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
    up->currentUpgradeLevel = {99, -3, 2147483647};
    records.push_back(std::move(up));
    auto cu = std::make_unique<CustomizationSaveData>();
    cu->boughtSkins = {1, 1};
    cu->skinCurrentIndex = 1;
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
    std::filesystem::create_directory(SavePath() + ".tmp");  // the temporary file cannot be made
    game->moneyData->SetMoney(20);
    Engine::LogCapture log;
    saveData->Save();
    EXPECT_TRUE(log.Contains("Save file not written"));
    EXPECT_EQ(SaveTest::ReadBytes(SavePath()), before);
    std::filesystem::remove(SavePath() + ".tmp");
    saveData->Load();
    EXPECT_EQ(game->moneyData->Money(), 10);
}

TEST_F(SaveDataTest, ClearDataDeletesFileAndPreferencesAndLoadsDefaults) {
    MakeGameData();
    AddSaveData();
    game->moneyData->SetMoney(300);
    saveData->Save();
    Engine::Preferences::SetString("localization", "German");
    Engine::Preferences::SetInt("indQual", 2);
    saveData->ClearData();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(Engine::Preferences::HasKey("localization"));
    EXPECT_FALSE(Engine::Preferences::HasKey("indQual"));
    EXPECT_EQ(game->moneyData->Money(), 0);
}

}  // namespace
