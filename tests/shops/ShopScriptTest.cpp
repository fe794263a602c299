// The shipped shopping script, played headless through the runner from a save with money:
// the upgrade, the outfit and the money left are in the save file afterwards, and the pig of
// the level wears the outfit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "app/SaveTool.h"
#include "content/Content.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "game/Data/SaveData.h"
#include "support/TestRuntime.h"

namespace {

// Plays a whole shopping trip through the same entry points as the command line: the save tool
// writes a save from JSON, the runner plays the input script headless, and the save tool prints
// the result back as JSON. The steps share nothing but the save file in a temporary folder, so the
// path overrides must be set before the first of them. The runner's printed summary shows what the
// pig wears in the level, and the printed save shows what was paid for and kept.
int SaveTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The argument array needs writable characters, which a string literal does not give; being
    // static, the string is set up once and outlives the calls.
    static std::string exe = "snoutbreaker";
    argv.push_back(exe.data());
    for (auto& a : args)
        argv.push_back(a.data());
    return App::RunSaveTool(static_cast<int>(argv.size()), argv.data());
}

TEST(ShopScript, BuysAnUpgradeAndAnOutfitThenPlaysInIt) {
    Content::RegisterAll();
    const std::string dir = TestSupport::MakeTempDir("shop-script");
    Engine::Paths::SetDataDirOverride(dir + "/data");
    Engine::Paths::SetConfigDirOverride(dir + "/config");
    // Preferences are reloaded after the overrides, so that values read earlier in this process do
    // not carry into the run.
    Engine::Preferences::Reload();
    std::filesystem::create_directories(dir + "/data");
    const std::string json = dir + "/save.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the save tool reads it.
    std::ofstream(json) << R"([
      {"type": "Quorvale.Data.UpgradeSaveData", "currentUpgradeLevel": [0, 0, 0, 0, 0, 0]},
      {"type": "Quorvale.Data.CustomizationSaveData",
       "boughtSkins": [true, false, false, false, false], "boughtArmor": [true, false, false],
       "boughtWeapon": [true, false, false], "boughtHelmet": [true, false, false, false],
       "skinCurrentIndex": 0, "armorCurrentIndex": 0, "weaponCurrentIndex": 0,
       "helmetCurrentIndex": 0},
      {"type": "Quorvale.Data.Levels.LevelSaveData", "openedLevels": [], "completedLevels": [],
       "collectedWeaponFragments": []},
      {"type": "Quorvale.Data.MoneySaveData", "gold": 1000}])";
    // Asked for after the data folder is overridden, so that the tool and the game work on the
    // same file.
    const std::string save = Quorvale::Data::SaveData::FullPath();
    ASSERT_EQ(SaveTool({"--write-save", save, "--from", json}), 0);

    const std::string script = Engine::Resources::Root() + "/Menu/scripts/shop-purchases.txt";
    std::vector<std::string> args = {"--headless", "--scene",        "shop", "--seconds",
                                     "9",          "--input-script", script};
    std::vector<char*> argv{const_cast<char*>("snoutbreaker")};
    // argv points into the strings of args, so args must stay alive and unchanged until the
    // options are parsed.
    for (auto& a : args)
        argv.push_back(a.data());
    std::string error;
    auto options = App::ParseArgs(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_TRUE(options) << error;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(App::RunGame(*options), 0);
    // With exceptions off, output that is not valid JSON gives a discarded value instead of
    // throwing.
    const auto summary =
        nlohmann::json::parse(::testing::internal::GetCapturedStdout(), nullptr, false);
    EXPECT_EQ(summary.value("activeScene", ""), "shoplevel") << summary.dump();
    // The armour is still the piece at index 0, since none was bought; weapon and helmet are the
    // new ones.
    EXPECT_EQ(summary["outfit"], nlohmann::json({"Armor_Band", "Weapon_Hammer", "Helmet_Cap"}))
        << summary.dump();
    EXPECT_EQ(summary.value("meleeZone", ""), "Zone_Hammer");

    ::testing::internal::CaptureStdout();
    ASSERT_EQ(SaveTool({"--print-save", save}), 0);
    const auto printed = nlohmann::json::parse(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(printed[0]["currentUpgradeLevel"], nlohmann::json({1, 0, 0, 0, 0, 0}));
    const auto& dress = printed[1];
    EXPECT_EQ(dress["boughtSkins"], nlohmann::json({true, true, false, false, false}));
    EXPECT_EQ(dress["boughtWeapon"], nlohmann::json({true, true, false}));
    EXPECT_EQ(dress["boughtHelmet"], nlohmann::json({true, true, false, false}));
    EXPECT_EQ(dress["skinCurrentIndex"], 1);
    EXPECT_EQ(dress["weaponCurrentIndex"], 1);
    EXPECT_EQ(dress["helmetCurrentIndex"], 1);
    EXPECT_EQ(dress["armorCurrentIndex"], 0);
    // 100 went on the first upgrade level and 570 on the skin, weapon and helmet together, which
    // leaves 330.
    EXPECT_EQ(printed[3]["gold"], 1000 - 100 - 150 - 300 - 120);

    // Overrides and preferences are shared by the whole process, so they are put back for the
    // tests that follow.
    Engine::Paths::SetDataDirOverride("");
    Engine::Paths::SetConfigDirOverride("");
    Engine::Preferences::Reload();
}

}  // namespace
