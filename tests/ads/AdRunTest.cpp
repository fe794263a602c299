// Headless runs: a level run with the ad break and the interstitial, and a won level's reward
// doubled by a watched video (the save file shows what was paid).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "app/SaveTool.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "game/Ad/AdScript.h"
#include "game/Data/SaveData.h"
#include "support/TestRuntime.h"

namespace {

// Drives the game in-process, with its data and config folders moved to a temporary place. Run
// returns the JSON summary printed to stdout, SavedMoney reads the save file back through the save
// tool, and Script writes an input file for a run.
class AdRun : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterAll();
        dir = TestSupport::MakeTempDir("adrun");
        Engine::Paths::SetDataDirOverride(dir + "/data");
        Engine::Paths::SetConfigDirOverride(dir + "/config");
        // Comes after both overrides, so that the preferences are those of the temporary folder.
        Engine::Preferences::Reload();
    }
    void TearDown() override {
        // The ad script is process-wide and would otherwise carry over into later tests.
        Quorvale::Ad::SetAdScript(Quorvale::Ad::AdScript::Player);
        Engine::Paths::SetDataDirOverride("");
        Engine::Paths::SetConfigDirOverride("");
        Engine::Preferences::Reload();
    }

    nlohmann::json Run(std::vector<std::string> args) {
        args.insert(args.begin(), "snoutbreaker");
        // argv points into the strings of args, so args must not change from here on.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        std::string error;
        auto o = App::ParseArgs(static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_TRUE(o) << error;
        // EXPECT does not leave the helper, so a failed parse has to return here before o is
        // dereferenced.
        if (!o)
            return {};
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(App::RunGame(*o), 0);
        // The false turns parse exceptions off: output that is not JSON gives a discarded value
        // instead of a throw.
        return nlohmann::json::parse(::testing::internal::GetCapturedStdout(), nullptr, false);
    }

    int SavedMoney() {
        std::string path = Quorvale::Data::SaveData::FullPath();
        std::vector<std::string> args = {"snoutbreaker", "--print-save", path};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        ::testing::internal::CaptureStdout();
        const int rc = App::RunSaveTool(static_cast<int>(argv.size()), argv.data());
        const auto doc =
            nlohmann::json::parse(::testing::internal::GetCapturedStdout(), nullptr, false);
        // -1 stands for every way of finding no money: the tool failed, its output is not an
        // array, or no money record with gold exists.
        if (rc != 0 || !doc.is_array())
            return -1;
        for (const auto& record : doc) {
            if (record.value("type", "") == "Quorvale.Data.MoneySaveData")
                return record.value("gold", -1);
        }
        return -1;
    }

    std::string Script(const std::string& text) {
        const std::string path = dir + "/taps.txt";
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // run reads it.
        std::ofstream(path) << text;
        return path;
    }

    std::string dir;
};

TEST_F(AdRun, ALevelRunShowsTheBreakAndTheInterstitialBeforeTheLevel) {
    const nlohmann::json s =
        Run({"--headless", "--scene", "adlevel", "--ads", "watch", "--seconds", "8"});
    // Stops the test here, because looking up a missing key in a const json object is undefined.
    ASSERT_TRUE(s.contains("ads")) << s.dump();
    EXPECT_EQ(s["ads"]["breaks"], 1);
    EXPECT_EQ(s["ads"]["interstitials"], 1);
    EXPECT_EQ(s["ads"]["rewarded"], 0);
    // 8 s of real time minus 2.7 s of break and 1.5 s of interstitial at time scale 0.
    EXPECT_NEAR(s["game_seconds"].get<double>(), 8.0 - 2.7 - 1.5, 0.15);
    EXPECT_EQ(s["master_volume"], 1.0);
}

TEST_F(AdRun, WithoutAdsTheLevelStartsAtOnce) {
    const nlohmann::json s =
        Run({"--headless", "--scene", "adlevel", "--ads", "fail", "--seconds", "5"});
    // With no ad to show, the break that would announce it is left out as well.
    EXPECT_EQ(s["ads"]["breaks"], 0);
    EXPECT_EQ(s["ads"]["interstitials"], 0);
}

TEST_F(AdRun, AWatchedVideoDoublesTheWinRewardAndASkippedOnePaysNothing) {
    // One tap held from 1.0 to 1.1 seconds; the counts below show that it starts the video.
    const std::string taps = Script("1.0 pointer down 640 460\n1.1 pointer up 640 460\n");
    struct Case {
        const char* ads;
        int money;
        int rewarded;
    };
    // Both cases count one rewarded video, but only the watched one doubles the win: 200 against
    // the plain 100.
    for (Case c : {Case{"watch", 200, 1}, Case{"skip", 100, 1}}) {
        SCOPED_TRACE(c.ads);
        // Each case needs an empty save; otherwise the second would add its reward to the 200 of
        // the first.
        std::filesystem::remove_all(dir + "/data");
        const nlohmann::json s = Run({"--headless", "--scene", "adreward", "--ads", c.ads,
                                      "--input-script", taps, "--seconds", "8"});
        EXPECT_EQ(s["ads"]["rewarded"], c.rewarded);
        EXPECT_EQ(SavedMoney(), c.money);
    }
}

TEST_F(AdRun, PortalEventsFromTheCommandLineMuteAndRestore) {
    // The pause at 0.5 has no resume before the run ends at 1 second, so the sound stays off.
    nlohmann::json s = Run({"--headless", "--scene", "adlevel", "--ads", "fail", "--portal",
                            "pause@0.5", "--seconds", "1"});
    EXPECT_EQ(s["master_volume"], 0.0);
    // Listed out of time order on purpose: the resume at 0.8 must act after both pauses, and one
    // resume must undo the two of them.
    s = Run({"--headless", "--scene", "adlevel", "--ads", "fail", "--portal",
             "resume@0.8,pause@0.5,pause@0.6", "--seconds", "1"});
    EXPECT_EQ(s["master_volume"], 1.0);
}

TEST(AdRunOptions, AdsAndPortalFlagsAreChecked) {
    // In turn: an unknown ad script, an unknown event, an event without a time, a negative time
    // and an empty list.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--ads", "maybe"},
                                         {"--portal", "nap@1"},
                                         {"--portal", "pause"},
                                         {"--portal", "pause@-1"},
                                         {"--portal", ""}}) {
        bad.insert(bad.begin(), "snoutbreaker");
        std::vector<char*> argv;
        for (auto& a : bad)
            argv.push_back(a.data());
        std::string error;
        // bad[1] is the flag, since the program name now stands in front.
        EXPECT_FALSE(App::ParseArgs(static_cast<int>(argv.size()), argv.data(), error)) << bad[1];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
