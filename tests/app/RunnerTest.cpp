// The snoutbreaker command line and the game runner as scripts and CI use them: flags, exit
// codes and the one-line JSON summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/RunOptions.h"
#include "app/RunStats.h"
#include "content/Content.h"
#include "engine/core/Paths.h"
#include "game/Data/Levels/LevelSaveData.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Data/SaveFileJson.h"

namespace {

// App::ParseArgs takes argc and argv as main does, so the program name goes in first. The vector
// is taken by value, which lets the name be inserted and gives the parser writable strings that
// live until it returns.
std::optional<App::RunOptions> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "snoutbreaker");
    std::vector<char*> argv;
    argv.reserve(args.size());
    // The loop must bind by reference: argv keeps raw pointers into these strings, and a copy
    // would die at the end of each pass. For the same reason args must not grow or shrink after
    // this point.
    for (auto& a : args)
        argv.push_back(a.data());
    return App::ParseArgs(static_cast<int>(argv.size()), argv.data(), error);
}

// One call carries many flags at once, so a flag that swallowed its neighbour's value would show
// up in the fields after it.
TEST(RunOptionsTest, ParsesTheRunnerFlags) {
    std::string error;
    auto o = Parse({"--headless", "--scene", "demo", "--frames", "12", "--seed", "7", "--autoplay",
                    "--screenshot", "a.png", "--input-script", "s.txt", "--seconds", "2.5",
                    "--audio-out", "run.wav", "--frame-ms", "40"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->scene, "demo");
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_FLOAT_EQ(o->seconds, 2.5f);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->inputScript, "s.txt");
    EXPECT_EQ(o->audioOut, "run.wav");
    EXPECT_FLOAT_EQ(o->frameMs, 40.0f);
    // No --camera was passed above, so this is the default.
    EXPECT_EQ(o->camera, "follow");
    auto overview = Parse({"--camera", "overview"}, error);
    ASSERT_TRUE(overview) << error;
    EXPECT_EQ(overview->camera, "overview");
    auto defaults = Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->scene, "menu");
    // Zero stands for no frame time given. It cannot come from the command line, since --frame-ms
    // 0 is rejected.
    EXPECT_EQ(defaults->frameMs, 0.0f);
}

// A rejected command line must give both an empty result and a message containing the reason,
// because the message is what the user has to act on.
TEST(RunOptionsTest, RejectsBadFlagsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Several values are here for a particular trap: "1x" starts with a valid digit, "nan" is a
    // parseable float that compares false with everything, so a plain "less than zero" test would
    // miss it, and 99999999999 does not fit in 32 bits (the largest is 4294967295).
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown flag '--bogus'"},
        {{"--scene"}, "missing value after --scene"},
        {{"--audio-out"}, "missing value after --audio-out"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--seconds", "-1"}, "--seconds needs a non-negative number"},
        {{"--seconds", "nan"}, "--seconds needs a non-negative number"},
        {{"--seed", "99999999999"}, "--seed needs a whole number"},
        {{"--level", "1x"}, "--level needs a whole number"},
        {{"--camera", "sideways"}, "--camera needs follow or overview"},
        {{"--frame-ms", "0"}, "--frame-ms needs milliseconds from 1 to 100"},
        {{"--frame-ms", "250"}, "--frame-ms needs milliseconds from 1 to 100"},
        {{"--frame-ms", "fast"}, "--frame-ms needs milliseconds from 1 to 100"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

// SetUp runs before each test, so registering the content must stand being repeated within one
// process.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { Content::RegisterAll(); }

    // Runs the game with these flags; returns the exit code and fills the summary line.
    int Run(std::vector<std::string> args, nlohmann::json& summary) {
        std::string error;
        auto o = Parse(std::move(args), error);
        EXPECT_TRUE(o) << error;
        // EXPECT_TRUE records the failure but carries on, so the empty optional has to be caught
        // before it is dereferenced. The tests compare against 0, 1 or 2, so -1 matches none of
        // them.
        if (!o)
            return -1;
        ::testing::internal::CaptureStdout();
        const int rc = App::RunGame(*o);
        const std::string out = ::testing::internal::GetCapturedStdout();
        // Parsing without exceptions turns bad output into a discarded value. The whole captured
        // text must be one JSON document, so a stray line on stdout also ends up discarded.
        summary = nlohmann::json::parse(out, nullptr, false);
        return rc;
    }
};

TEST_F(RunnerTest, HeadlessRunPrintsOneSummaryLine) {
    nlohmann::json s;
    ASSERT_EQ(Run({"--headless", "--scene", "empty", "--frames", "30"}, s), 0);
    // Looking up a key in a discarded value throws, so the test stops here if the output was not
    // JSON.
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(s["scene"], "empty");
    // 30 frames at 60 Hz make the 0.5 game seconds expected below.
    EXPECT_EQ(s["frames"], 30);
    EXPECT_NEAR(s["game_seconds"].get<double>(), 0.5, 1e-3);  // fixed 60 Hz clock
    for (const char* key : {"outcome", "score", "kills", "cars", "coins", "ms_per_frame_median",
                            "ms_per_frame_worst", "ms_per_frame_worst_after_first"})
        EXPECT_TRUE(s.contains(key)) << key;
}

TEST_F(RunnerTest, AFrameTimeSetsTheClockAndTheLengthOfARun) {
    nlohmann::json s;
    // Two game seconds at 50 ms a frame: 40 frames, each of them 50 ms of game time.
    ASSERT_EQ(Run({"--headless", "--scene", "empty", "--seconds", "2", "--frame-ms", "50"}, s), 0);
    // 2 s / 0.05 s = 40 frames; at the default 60 Hz the same run would take 120.
    EXPECT_EQ(s["frames"], 40);
    EXPECT_NEAR(s["game_seconds"].get<double>(), 2.0, 1e-3);
}

// The bot flies by what it sees each frame, and the game acts on its stick a frame late: a
// slow machine must not fly it into a wall.
TEST_F(RunnerTest, TheBotFliesARingChainAtAnyFrameRate) {
    // Starts from no saved progress, which also means that --level can open level 7 without the
    // earlier ones having been won.
    std::filesystem::remove(Quorvale::Data::SaveData::FullPath());
    // 100 ms is the longest frame the flag accepts, ten frames a second; 33 ms is about thirty.
    for (const char* ms : {"100", "33"}) {
        SCOPED_TRACE(ms);
        nlohmann::json s;
        ASSERT_EQ(Run({"--headless", "--level", "7", "--autoplay", "--frame-ms", ms}, s), 0);
        EXPECT_EQ(s["level"]["objective"], "LevelFly");
        EXPECT_EQ(s["level"]["outcome"], "won") << s.dump();
        EXPECT_GT(s["pig"]["health"].get<float>(), 0.0f);
    }
}

TEST_F(RunnerTest, ArenaWithTheBotReportsThePigAndTheDummies) {
    nlohmann::json s;
    ASSERT_EQ(Run({"--headless", "--scene", "arena", "--autoplay", "--seconds", "20"}, s), 0);
    ASSERT_TRUE(s.contains("pig"));
    ASSERT_TRUE(s.contains("bot"));
    int down = 0;
    // Each comparison adds 0 or 1. Should the summary lack "dummies", the lookup yields null, the
    // loop runs zero times and the check for two fails.
    for (const auto& d : s["dummies"])
        down += d["health"].get<float>() <= 0;
    EXPECT_GE(down, 2);
    EXPECT_GT(s["bot"]["attacks"].get<int>(), 0);
}

// Each level is a separate RunGame call, so the money can only add up if every run saves its
// earnings and the next one loads them. If level 0 earned 100 and level 1 earned 120, the second
// summary would have to report 220.
TEST_F(RunnerTest, LevelRunsWinPayAndSaveTheProgress) {
    // Money from an older save would put the reported total above the sum kept in paid.
    std::filesystem::remove(Quorvale::Data::SaveData::FullPath());
    int paid = 0;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        nlohmann::json s;
        ASSERT_EQ(Run({"--headless", "--level", std::to_string(level), "--autoplay"}, s), 0);
        ASSERT_TRUE(s.contains("level"));
        EXPECT_EQ(s["level"]["index"], level);
        EXPECT_EQ(s["level"]["outcome"], "won") << s.dump();
        EXPECT_GT(s["level"]["reward_paid"].get<int>(), 0);
        // The reward and the coins picked up on the way.
        EXPECT_GE(s["moneyEarned"].get<int>(), s["level"]["reward_paid"].get<int>());
        paid += s["moneyEarned"].get<int>();
        EXPECT_EQ(s["level"]["money"], paid);
        EXPECT_FALSE(s["level"]["objective"].get<std::string>().empty());
    }
    std::string bytes;
    ASSERT_TRUE(Engine::ReadWholeFile(Quorvale::Data::SaveData::FullPath(), bytes));
    // The span only views bytes, which therefore has to outlive the decoding.
    auto decoded = Quorvale::Data::SaveFileFormat::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const nlohmann::json save = Quorvale::Data::SaveFileJson::ToJson(decoded.records);
    const std::string text = save.dump();
    EXPECT_NE(text.find(std::to_string(paid)), std::string::npos) << text;
    for (auto& record : decoded.records) {
        // The records share a base type, so the cast picks out the level progress and gives null
        // for the other kinds.
        auto* levels = dynamic_cast<Quorvale::Data::Levels::LevelSaveData*>(record.get());
        if (!levels)
            continue;
        // Winning a level also opens the next. After levels 0 to 2 the completed flags read 1, 1,
        // 1, 0 and the opened flags 1, 1, 1, 1, 0.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(levels->completedLevels.at(i), 1) << i;
            EXPECT_EQ(levels->openedLevels.at(i), 1) << i;
        }
        EXPECT_EQ(levels->openedLevels.at(3), 1);
        EXPECT_EQ(levels->completedLevels.at(3), 0);
        EXPECT_EQ(levels->openedLevels.at(4), 0);
    }
}

TEST_F(RunnerTest, CityRunsWithTheSameSeedGiveTheSameSummary) {
    nlohmann::json a, b;
    ASSERT_EQ(
        Run({"--headless", "--scene", "city", "--autoplay", "--seconds", "8", "--seed", "3"}, a),
        0);
    // The second run shares the process with the first, so anything the first leaves behind that
    // affects play would also break the match.
    ASSERT_EQ(
        Run({"--headless", "--scene", "city", "--autoplay", "--seconds", "8", "--seed", "3"}, b),
        0);
    ASSERT_TRUE(a.contains("district"));
    EXPECT_GE(a["district"]["props"].get<int>(), 200);
    EXPECT_GT(a["bot"]["distance"].get<float>(), 10.0f);
    // Everything but the wall-clock timings repeats.
    for (auto* s : {&a, &b}) {
        // EraseTimings is followed by a separate erase because the navigation time sits deeper,
        // under the district.
        App::RunStats::EraseTimings(*s);  // which frames were slowest is the machine's too
        (*s)["district"]["navigation"].erase("ms");
    }
    // The JSON objects keep their keys sorted, so equal contents give equal text, and a mismatch
    // prints both summaries.
    EXPECT_EQ(a.dump(), b.dump());
}

// Exit code 1 is for a run that could not do its job; an unknown scene or level gives 2 instead,
// so scripts can tell them apart.
TEST_F(RunnerTest, ARecordingThatCannotStartFailsTheRun) {
    nlohmann::json s;
    EXPECT_EQ(Run({"--headless", "--scene", "empty", "--frames", "2", "--audio-out",
                   "/no-such-folder/run.wav"},
                  s),
              1);
}

TEST_F(RunnerTest, UnknownSceneAndLevelsExitWithTwo) {
    nlohmann::json s;
    EXPECT_EQ(Run({"--headless", "--scene", "no-such-scene"}, s), 2);
    // 9999 is a valid whole number and passes the flag parser, so the refusal has to come from
    // RunGame.
    EXPECT_EQ(Run({"--headless", "--level", "9999"}, s), 2);
}

}  // namespace
