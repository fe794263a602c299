// Reading and replacing whole files: only regular files, bounded, read errors told apart from
// empty content; atomic writes through exclusive temporary files.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/TestRuntime.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class FilesTest : public TestSupport::RuntimeTest {
protected:
    void TearDown() override {
        SetFileFaultHook({});
        RuntimeTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = tempDir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(FilesTest, ReadsOnlyRegularFilesWithinTheLimitAndSaysWhy) {
    const std::string regular = Write("a.txt", "hello");
    const std::string fifo = tempDir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = tempDir + "/link";
    fs::create_symlink(regular, link);
    struct Case {
        const char* name;
        std::string path;
        ReadFileOptions options;
        ReadStatus status;
        const char* reason;
    };
    const Case cases[] = {
        {"regular file", regular, {}, ReadStatus::Ok, ""},
        {"missing", tempDir + "/none", {}, ReadStatus::Missing, "No such file"},
        {"below a file", regular + "/x", {}, ReadStatus::Missing, ""},
        {"directory", tempDir, {}, ReadStatus::NotRegular, "is a directory"},
        // Opened without blocking: a FIFO nobody writes to does not hang the reader.
        {"FIFO", fifo, {}, ReadStatus::NotRegular, "is a FIFO"},
        {"device", "/dev/zero", {}, ReadStatus::NotRegular, "is a device"},
        {"link followed", link, {}, ReadStatus::Ok, ""},
        {"link refused",
         link,
         {.maxBytes = 100, .followLinks = false},
         ReadStatus::NotRegular,
         "symbolic link"},
        {"over the limit", regular, {.maxBytes = 4}, ReadStatus::TooLarge, "limit of 4 bytes"},
        {"at the limit", regular, {.maxBytes = 5}, ReadStatus::Ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileReadResult r = ReadFile(c.path, c.options);
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(r.bytes, c.status == ReadStatus::Ok ? "hello" : "");
    }
}

// An input/output error during the read is a failure, not a short or empty file.
TEST_F(FilesTest, ReadErrorsAreFailuresNotEmptyContent) {
    const std::string path = Write("save.bin", std::string(40000, 'x'));
    for (FileStep step : {FileStep::Open, FileStep::Read}) {
        int calls = 0;
        SetFileFaultHook([&](FileStep s, const std::string& p) {
            // Fail the second read, after a first chunk came in.
            return s == step && p == path && (step == FileStep::Open || ++calls == 2) ? EIO : 0;
        });
        const FileReadResult r = ReadFile(path);
        EXPECT_EQ(r.status, ReadStatus::Failed);
        EXPECT_NE(r.error.find("Input/output error"), std::string::npos) << r.error;
        EXPECT_TRUE(r.bytes.empty());
        calls = 0;
        std::string out = "untouched";
        EXPECT_FALSE(ReadWholeFile(path, out));
        EXPECT_TRUE(out == "untouched") << out.size() << " bytes";
    }
    SetFileFaultHook({});
    EXPECT_EQ(ReadFile(path).bytes.size(), 40000u);
}

// The temporary file is created exclusively: a link planted where the temporary file of an
// earlier version went cannot make the write land in the link's target.
TEST_F(FilesTest, AtomicWritesNeverFollowAPlantedLink) {
    const std::string victim = Write("victim.txt", "precious");
    const std::string path = tempDir + "/prefs.json";
    fs::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(WriteFileAtomically(path, "new content"));
    EXPECT_EQ(Content(victim), "precious");
    EXPECT_EQ(Content(path), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "private to the user";
    // Nothing else is left behind in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tempDir))
        ++entries;
    EXPECT_EQ(entries, 3);  // victim, the link, the file
}

// Two writers replacing the same file at once each use their own temporary file, so the file
// always holds one of the two contents in full.
TEST_F(FilesTest, ConcurrentWritersNeverLeaveAPartialFile) {
    const std::string path = tempDir + "/shared.bin";
    const std::string a(20000, 'a'), b(30000, 'b');
    ASSERT_TRUE(WriteFileAtomically(path, a));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop) {
            const FileReadResult r = ReadFile(path);
            if (!r.ok() || (r.bytes != a && r.bytes != b))
                ++bad;
        }
    });
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 40; ++i)
            if (!WriteFileAtomically(path, text))
                ++bad;
    };
    std::thread w1(writer, a), w2(writer, b);
    w1.join();
    w2.join();
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0);
}

// A failed step leaves the old file as it was and no temporary file behind.
TEST_F(FilesTest, FailedWritesKeepTheOldFile) {
    const std::string path = Write("data.bin", "old");
    for (FileStep step :
         {FileStep::CreateTemporary, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
        SetFileFaultHook([&](FileStep s, const std::string&) { return s == step ? ENOSPC : 0; });
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
        EXPECT_EQ(Content(path), "old");
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tempDir))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// Content files go through the same reader: anything but a missing file is reported.
TEST_F(FilesTest, ContentThatCannotBeReadIsReported) {
    Resources::SetRootOverride(tempDir);
    fs::create_directories(tempDir + "/Localization/German.txt");
    Write("Localization/English.txt", "key,text\nhello,Hello\n");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("Localization/German.txt").has_value());
    EXPECT_TRUE(log.Contains("Resource 'Localization/German.txt'"));
    EXPECT_TRUE(log.Contains("is a directory"));
    EXPECT_FALSE(Resources::LoadText("Localization/English.txt", 8).has_value());
    EXPECT_TRUE(log.Contains("larger than the limit of 8 bytes"));
    log.Clear();
    EXPECT_FALSE(Resources::LoadText("Localization/French.txt").has_value());
    EXPECT_TRUE(log.Lines().empty()) << "a missing resource is the caller's to report";
    EXPECT_EQ(Resources::LoadText("Localization/English.txt"), "key,text\nhello,Hello\n");
    Resources::SetRootOverride("");
}

TEST_F(FilesTest, RenamingWithoutReplacingLeavesAnExistingTargetAlone) {
    const std::string from = Write("from", "damaged");
    const std::string to = Write("to", "kept earlier");
    EXPECT_EQ(RenameWithoutReplacing(from, to), EEXIST);
    EXPECT_EQ(Content(from), "damaged");
    EXPECT_EQ(Content(to), "kept earlier");
    EXPECT_EQ(RenameWithoutReplacing(from, tempDir + "/free"), 0);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(Content(tempDir + "/free"), "damaged");
}

// A cache entry is replaced as atomically as any file (its own temporary file, a rename), but
// without waiting for the disk: the flush step never runs.
TEST_F(FilesTest, CacheFilesAreReplacedWithoutAFlush) {
    const std::string path = Write("entry.bin", "old");
    std::vector<FileStep> steps;
    SetFileFaultHook([&](FileStep s, const std::string&) {
        steps.push_back(s);
        return s == FileStep::Flush ? EIO : 0;
    });
    EXPECT_TRUE(WriteCacheFile(path, "new"));
    EXPECT_EQ(Content(path), "new");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), FileStep::Flush), 0);
    EXPECT_FALSE(WriteFileAtomically(path, "newer"));
    EXPECT_EQ(Content(path), "new");
    SetFileFaultHook(
        [](FileStep s, const std::string&) { return s == FileStep::Rename ? ENOSPC : 0; });
    EXPECT_FALSE(WriteCacheFile(path, "lost"));
    EXPECT_EQ(Content(path), "new");
    for (const auto& entry : fs::directory_iterator(tempDir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

}  // namespace
