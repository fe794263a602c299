/*
 * Follows scripted input from text to what a game reads. InputScript::Parse turns lines into
 * commands sorted by time and logs those it drops; InputSystem takes the result from PlayScript or
 * LoadScript and applies due commands during a Tick, after which the static Input calls show that
 * frame's state. A script has to be handed over before the Tick meant to play it. Parsing tests
 * need no runtime, while playback and file tests share the fixture's runtime and tempDir.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "support/TestInputMap.h"
#include "support/TestRuntime.h"

using namespace Engine;
using Kind = InputScriptCommand::Kind;

namespace {

TEST(InputScriptParse, GoodLinesInTimeOrderBadLinesSkippedWithTheirNumber) {
    LogCapture log;
    const auto s = InputScript::Parse(
        "# replay\n"
        "0.5 press Jump\n"
        "\n"
        "2.0 release Jump\r\n"
        "1.0 axis Vertical 1\n"
        "3.0 pointer down 100 200\n"
        "3.5 pointer move 120.5 180 2\n"
        "  1.0   axis   Horizontal  -0.25  \n"
        "abc press Jump\n"           // 9: time not a number
        "-1 press Jump\n"            // 10: negative time
        "1.0 jump\n"                 // 11: unknown command
        "1.0 press\n"                // 12: missing button
        "1.0 axis Vertical 2\n"      // 13: out of range
        "1.0 axis Vertical nan\n"    // 14: not a number
        "1.0 pointer tap 1 2\n"      // 15: unknown phase
        "1.0 pointer down 1\n"       // 16: missing y
        "1.0 pointer down 1 2 -3\n"  // 17: bad finger
        "inf press Jump\n"           // 18: infinite time
        "1.0 press Jump extra\n"     // 19: trailing token
        "5"                          // 20: no command, no final newline
    );
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.skippedLines, 12);
    const double times[] = {0.5, 1.0, 1.0, 2.0, 3.0, 3.5};
    // The commands stand in the text as 0.5, 2.0, 1.0, 3.0, 3.5, 1.0, so this order appears only
    // after a stable sort by time.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(s.commands[i].time, times[i]);
    EXPECT_EQ(s.commands[0].kind, Kind::Press);
    EXPECT_EQ(s.commands[0].name, "Jump");
    EXPECT_EQ(s.commands[1].name, "Vertical");  // equal times keep file order
    EXPECT_EQ(s.commands[2].name, "Horizontal");
    EXPECT_FLOAT_EQ(s.commands[2].value, -0.25f);
    EXPECT_EQ(s.commands[3].kind, Kind::Release);
    EXPECT_EQ(s.commands[4].kind, Kind::Pointer);
    EXPECT_EQ(s.commands[4].phase, PointerPhase::Down);
    EXPECT_EQ(s.commands[4].position, Vector2(100, 200));
    EXPECT_EQ(s.commands[5].phase, PointerPhase::Move);
    EXPECT_EQ(s.commands[5].pointer, 2);
    for (int line : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_TRUE(log.Contains("line " + std::to_string(line) + ":")) << line;
    EXPECT_FALSE(log.Contains("line 2:"));
}

TEST(InputScriptParse, GarbageNeverThrows) {
    std::string junk;
    // As 131 is odd, each 256 steps run through all 256 byte values, so NUL, newline and bytes
    // above 127 occur in the junk.
    for (int i = 0; i < 2000; ++i)
        junk.push_back(static_cast<char>((i * 131 + 7) % 256));
    LogCapture log;
    const auto s = InputScript::Parse(junk);
    EXPECT_TRUE(s.commands.empty());
    EXPECT_GT(s.skippedLines, 0);
}

class InputScriptPlay : public TestSupport::RuntimeTest {};

TEST_F(InputScriptPlay, CommandsApplyInTheFrameTheyFallDue) {
    auto* input = runtime->GetOrAddSystem<InputSystem>();
    input->PlayScript(
        InputScript::Parse("0 axis Vertical 1\n"
                           "0.25 press Jump\n"
                           "0.5 release Jump\n"
                           "0.5 axis Vertical 0\n"
                           "0.75 press Fire1\n"
                           "0.75 release Fire1\n"));
    // Multiples of 0.125 are exact in binary, so the commands at 0.25, 0.5 and 0.75 land on frames
    // 2, 4 and 6. A step such as 0.1 would gather rounding errors and could shift a command by a
    // frame.
    const float dt = 0.125f;
    struct Expect {
        float vertical;
        bool jump, jumpDown, fireDown;
    };
    // Frames at script times 0, 0.125, ... 1.0.
    const Expect frames[] = {
        {1, false, false, false}, {1, false, false, false}, {1, true, true, false},
        {1, true, false, false},  {0, false, false, false}, {0, false, false, false},
        {0, false, false, true},  {0, false, false, false}, {0, false, false, false},
    };
    int i = 0;
    for (const Expect& e : frames) {
        // Jump goes down in frame 2, not frame 1: the first Tick plays time 0, and dt counts
        // towards the next one.
        runtime->Tick(dt);
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), e.vertical) << "frame " << i;
        EXPECT_EQ(Input::GetButton("Jump"), e.jump) << "frame " << i;
        EXPECT_EQ(Input::GetButtonDown("Jump"), e.jumpDown) << "frame " << i;
        EXPECT_EQ(Input::GetButtonDown("Fire1"), e.fireDown) << "frame " << i;
        ++i;
    }
    EXPECT_TRUE(input->Script().Finished());
}

TEST_F(InputScriptPlay, MissingFileIsLoggedAndPlaysNothing) {
    LogCapture log;
    auto* input = runtime->GetOrAddSystem<InputSystem>();
    EXPECT_FALSE(input->LoadScript(tempDir + "/none.txt"));
    EXPECT_TRUE(log.Contains("no scripted input"));
    runtime->Tick(0.1f);
    EXPECT_FALSE(Input::GetButton("Jump"));

    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadScript opens it. One bad line does not fail the load.
    std::ofstream(tempDir + "/s.txt") << "0 press Jump\nbad line\n";
    EXPECT_TRUE(input->LoadScript(tempDir + "/s.txt"));
    runtime->Tick(0.1f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

// A folder, a FIFO or a file over the size limit is refused with the reason, never read as an
// empty script (nor waited on).
TEST_F(InputScriptPlay, ScriptsThatAreNoRegularFileOrTooLargeAreRefused) {
    const std::string fifo = tempDir + "/fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // loader that just opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = tempDir + "/big.txt";
    // resize_file needs an existing file, so an empty one is made first and then grown to one byte
    // over the limit.
    std::ofstream(big).close();
    std::filesystem::resize_file(big, FileLimits::kInputScript + 1);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {tempDir, "is a directory"}, {fifo, "is a FIFO"}, {big, "larger than the limit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        InputScript script;
        script.skippedLines = 7;
        EXPECT_FALSE(InputScript::LoadFile(c.path, script));
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains("no scripted input"));
        EXPECT_TRUE(script.commands.empty());
    }
}

// Tokens of a script reach the log escaped: a script cannot forge log lines or send terminal
// escapes.
TEST(InputScriptParse, TokensReachTheLogEscaped) {
    LogCapture log;
    InputScript::Parse("1.0 \x1b[2J\nfake\n");
    InputScript::Parse("1.0 jump\r[error] forged\n");
    for (const auto& [level, line] : log.Lines()) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    // The doubled backslash searches for the visible characters \x1b instead of the single escape
    // byte.
    EXPECT_TRUE(log.Contains("unknown command '\\x1b[2J'"));
}

TEST_F(InputScriptPlay, WithoutAnInputSystemEverythingReadsReleased) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
}

TEST_F(InputScriptPlay, DevicesFilledByAProviderArePolledEachFrame) {
    auto* input = runtime->GetOrAddSystem<InputSystem>();
    input->State().SetMap(TestSupport::TestInputMap());
    bool space = false;
    // The lambda holds a reference to the local variable, so setting it to true reaches the
    // keyboard at the next Tick.
    input->SetDeviceProvider([&](DeviceState& d) { d.keyboard.Set(KeyCode::Space, space); });
    runtime->Tick(0.016f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    space = true;
    runtime->Tick(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    runtime->Tick(0.016f);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
}

}  // namespace
