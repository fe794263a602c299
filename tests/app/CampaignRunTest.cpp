// The --campaign run: the bot goes from the menu through the level screens, the same seed and
// input give the same summary, and a recording of the input replays to it.
#include <gtest/gtest.h>
#include "engine/core/Preferences.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "app/RunStats.h"
#include "content/Content.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "game/Data/SaveData.h"

namespace {

class CampaignRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterAll();
        dir_ = std::filesystem::path(Engine::Paths::DataDir()) / "campaign-test";
        std::filesystem::create_directories(dir_);
    }

    // Runs the game from a fresh save (none) with these flags; returns the summary line.
    nlohmann::json Run(std::vector<std::string> args) {
        std::filesystem::remove(Quorvale::Data::SaveData::FullPath());
        // A first start: no consent or other choices remembered from the run before.
        Engine::Preferences::DeleteAll();
        args.insert(args.begin(), "snoutbreaker");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        std::string error;
        auto o = App::ParseArgs(static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_TRUE(o) << error;
        if (!o)
            return {};
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(App::RunGame(*o), 0);
        return nlohmann::json::parse(::testing::internal::GetCapturedStdout(), nullptr, false);
    }

    // What must repeat exactly: everything but the wall-clock times.
    static std::string Reproducible(nlohmann::json s) {
        App::RunStats::EraseTimings(s);
        if (s.contains("district") && s["district"].contains("navigation"))
            s["district"]["navigation"].erase("ms");  // how long the mesh took to load
        return s.dump();
    }

    std::filesystem::path dir_;
};

// A slice long enough for the tutorial, the way back to the menu and the next level's start.
const std::vector<std::string> kSlice = {"--headless", "--campaign", "--ads",
                                         "watch",      "--seconds",  "100"};

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(CampaignRunTest, TheBotWinsTheTutorialFromTheMenuAndStartsTheNextLevel) {
    const nlohmann::json s = Run(With(kSlice, {"--autoplay", "--seed", "7"}));
    ASSERT_TRUE(s.contains("campaign")) << s.dump();
    const nlohmann::json& c = s["campaign"];
    EXPECT_EQ(c["first_level"], 0);
    EXPECT_EQ(c["complete"], false);
    EXPECT_EQ(c["stopped"], "time limit");
    const nlohmann::json& tutorial = c["levels"][0];
    EXPECT_EQ(tutorial["objective"], "LevelTutorial");
    EXPECT_EQ(tutorial["outcome"], "won") << c.dump();
    EXPECT_EQ(tutorial["attempts"], 1);
    EXPECT_GT(tutorial["reward"].get<int>(), 0);
    EXPECT_GE(tutorial["money"].get<int>(), tutorial["reward"].get<int>());
    // Back in the menu, the level menu started level 1.
    EXPECT_EQ(c["levels"][1]["attempts"], 1) << c.dump();
    EXPECT_EQ(s["scene"], c["levels"][1]["scene"]);
    // The win was written: the save says so, and so does the table.
    const nlohmann::json& save = c["save"];
    ASSERT_TRUE(save.is_array()) << save.dump();
    bool found = false;
    for (const auto& record : save) {
        if (record["type"] != "Quorvale.Data.Levels.LevelSaveData")
            continue;
        found = true;
        EXPECT_TRUE(record["completedLevels"][0].get<bool>());
        EXPECT_TRUE(record["openedLevels"][1].get<bool>());
    }
    EXPECT_TRUE(found);
}

TEST_F(CampaignRunTest, TheSameSeedGivesTheSameSummary) {
    const std::string a = Reproducible(Run(With(kSlice, {"--autoplay", "--seed", "11"})));
    const std::string b = Reproducible(Run(With(kSlice, {"--autoplay", "--seed", "11"})));
    EXPECT_EQ(a, b);
    // Another seed plays another game (traffic, walkers, pickups); it may or may not end the
    // same, but it must run.
    const nlohmann::json other = Run(With(kSlice, {"--autoplay", "--seed", "12"}));
    EXPECT_TRUE(other.contains("campaign"));
}

TEST_F(CampaignRunTest, ARecordedCampaignReplaysWithoutTheBotToTheSameSummary) {
    const std::string script = (dir_ / "campaign-input.txt").string();
    const nlohmann::json played = Run(With(kSlice, {"--autoplay", "--record", script}));
    ASSERT_TRUE(played.contains("campaign"));
    ASSERT_EQ(played["campaign"]["levels"][0]["outcome"], "won");
    // Without the bot the table is only watched; every tap and press comes from the file.
    const nlohmann::json replayed = Run(With(kSlice, {"--replay", script}));
    nlohmann::json a = played, b = replayed;
    a.erase("bot");  // the bot's own counters exist only where it played
    EXPECT_EQ(Reproducible(a), Reproducible(b));
}

TEST_F(CampaignRunTest, AScriptedRunRecordsAndReplaysToTheSameSummary) {
    const std::string script = (dir_ / "arena-script.txt").string();
    const std::string recorded = (dir_ / "arena-recorded.txt").string();
    std::ofstream(script) << "0.2 axis Vertical 1\n"
                             "0.9 axis Horizontal -0.5\n"
                             "1.4 axis Horizontal 0\n"
                             "1.5 press Fire1\n"
                             "1.6 release Fire1\n"
                             "2.0 press Jump\n"
                             "2.1 release Jump\n"
                             "2.2 pointer down 640 360\n"
                             "2.3 pointer up 640 360\n"
                             "2.5 axis Vertical 0\n";
    const std::vector<std::string> arena = {"--headless", "--scene", "arena", "--seconds", "4"};
    const nlohmann::json first = Run(With(arena, {"--input-script", script, "--record", recorded}));
    const nlohmann::json again = Run(With(arena, {"--replay", recorded}));
    EXPECT_EQ(Reproducible(first), Reproducible(again));
    ASSERT_TRUE(first.contains("pig"));
    std::ifstream in(recorded);
    std::stringstream text;
    text << in.rdbuf();
    // The presses and the tap are in the file as the game read them.
    for (const char* line : {"axis Vertical 1", "press Fire1", "release Fire1", "press Jump",
                             "pointer down 640 360 0", "pointer up 640 360 0"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();
}

TEST_F(CampaignRunTest, TheCampaignStartsAtTheMenu) {
    std::string error;
    std::vector<std::string> args = {"snoutbreaker", "--campaign", "--level", "3"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    EXPECT_FALSE(App::ParseArgs(static_cast<int>(argv.size()), argv.data(), error));
    EXPECT_NE(error.find("--campaign starts at the menu"), std::string::npos) << error;
}

}  // namespace
