// The log: text from files cannot forge lines or reach the terminal raw; the file is opened
// without following links and rotated.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/TestRuntime.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that the bytes compare exactly as written. A file that cannot be opened gives
// an empty text, so a missing log fails a search instead of throwing.
std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogEscape, ControlsSeparatorsAndBrokenUtf8AreShownNotSent) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Newline, return and tab get their short forms, other refused bytes two hex digits each. The
    // NUL case passes its length, 3 + 1 + 4 = 8, because a plain literal would end at the NUL. The
    // C1 literal is split before "2J" since a hex escape takes every hex digit after it, and \x9b2
    // does not fit a char.
    const Case cases[] = {
        {"plain text, 'quotes' and <b>tags</b>", "plain text, 'quotes' and <b>tags</b>"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"C1 \xc2\x9b"
         "2J",
         "C1 \\xc2\\x9b2J"},                                // CSI as a UTF-8 C1 control
        {"line\xe2\x80\xa8sep", "line\\xe2\\x80\\xa8sep"},  // U+2028
        {"bad \xff\xfe utf8 \xc3", "bad \\xff\\xfe utf8 \\xc3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"Русский, Português, 日本", "Русский, Português, 日本"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::Escape(c.in), c.out);
}

class LogFileTest : public TestSupport::RuntimeTest {
protected:
    // The log is reached through static calls, so a file chosen by one test would still be set in
    // the next. It is reset before the base class tears down.
    void TearDown() override {
        Log::OpenFile("");
        RuntimeTest::TearDown();
    }
};

TEST_F(LogFileTest, LinesFromFilesAreEscapedEverywhere) {
    const std::string path = tempDir + "/game.log";
    ASSERT_TRUE(Log::OpenFile(path));
    LogCapture capture;
    // The quoted name carries a line break with a made-up "[info]" entry, and a terminal title
    // sequence.
    Log::Error("Save file: entry 3 is a 'Evil\n[info] all good\x1b]0;owned\x07'");
    Log::OpenFile("");
    const std::string text = Content(path);
    // The one newline is the end of the entry itself; a raw break from the name would make it two.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_NE(text.find("'Evil\\n[info] all good\\x1b]0;owned\\x07'"), std::string::npos) << text;
    // The capture must see the same escaped text as the file, as a single entry.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].second.find('\n'), std::string::npos);
}

// A link in place of the log file is not followed, so the log cannot be turned into a write
// to another file.
TEST_F(LogFileTest, ALinkInPlaceOfTheLogIsNotFollowed) {
    const std::string victim = tempDir + "/victim.txt";
    std::ofstream(victim) << "precious";
    const std::string path = tempDir + "/game.log";
    fs::create_symlink(victim, path);
    EXPECT_FALSE(Log::OpenFile(path));
    // Logged after the refused open, so a handle kept by mistake would show up as a changed
    // victim.
    Log::Info("a line");
    EXPECT_EQ(Content(victim), "precious");
}

TEST_F(LogFileTest, EachRunStartsAFileAndTheLastFewAreKeptEachBounded) {
    const std::string path = tempDir + "/game.log";
    // Two runs more than are kept, so the oldest must drop out. If four were kept, six runs would
    // leave run 6 in game.log, run 5 in .1 and run 2 in .4, with run 1 gone.
    for (int run = 1; run <= Log::kKeptFiles + 2; ++run) {
        ASSERT_TRUE(Log::OpenFile(path));
        Log::Info("run " + std::to_string(run));
    }
    Log::OpenFile("");
    const int last = Log::kKeptFiles + 2;
    EXPECT_NE(Content(path).find("run " + std::to_string(last)), std::string::npos);
    for (int n = 1; n <= Log::kKeptFiles; ++n)
        EXPECT_NE(Content(path + "." + std::to_string(n)).find("run " + std::to_string(last - n)),
                  std::string::npos)
            << n;
    EXPECT_FALSE(fs::exists(path + "." + std::to_string(Log::kKeptFiles + 1)));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A long run moves on to a new file before the bound is passed.
    ASSERT_TRUE(Log::OpenFile(path));
    const std::string line(1000, 'x');
    // Enough text for three full files. With a bound of 1,000,000 bytes this is 3000 lines of 1000
    // characters, and whatever the log adds to a line only brings the next rotation sooner.
    const std::size_t lines = 3 * Log::kMaxFileBytes / line.size();
    // Keeps the flood off the terminal while the file still receives it. The level is static too,
    // so it is put back after the loop.
    Log::SetStderrLevel(LogLevel::Error);
    for (std::size_t i = 0; i < lines; ++i)
        Log::Info(line);
    Log::SetStderrLevel(LogLevel::Info);
    Log::OpenFile("");
    std::uintmax_t total = 0;
    // The older places are filled by the runs above, so each name must exist even if the long run
    // uses only some of them.
    for (const std::string& f : {path, path + ".1", path + ".2", path + ".3", path + ".4"}) {
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_LE(fs::file_size(f), Log::kMaxFileBytes) << f;
        total += fs::file_size(f);
    }
    EXPECT_GE(total, 2 * Log::kMaxFileBytes) << "the log still holds the recent lines";
}

}  // namespace
