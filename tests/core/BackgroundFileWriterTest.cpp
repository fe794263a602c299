// Writes handed to the background writer: they land, only the latest bytes of a path are
// written, a read or the runtime's quit never sees what came before a pending write, and a
// failed write is logged and keeps the old file.
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/BackgroundFileWriter.h"
#include "support/TestRuntime.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class BackgroundFileWriterTest : public TestSupport::RuntimeTest {
protected:
    void TearDown() override {
        Release();
        SetFileFaultHook({});
        RuntimeTest::TearDown();
    }
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Holds the worker inside its next write of `path` (at the create step) until Release.
    void HoldWritesOf(const std::string& path) {
        {
            std::lock_guard lock(gateMutex_);
            held_ = true;
            entered_ = 0;
        }
        SetFileFaultHook([this, path](FileStep step, const std::string& p) {
            if (step == FileStep::CreateTemporary && p == path) {
                std::unique_lock lock(gateMutex_);
                ++entered_;
                gate_.notify_all();
                gate_.wait(lock, [&] { return !held_; });
            }
            return 0;
        });
    }
    void WaitUntilHeld(int writes) {
        std::unique_lock lock(gateMutex_);
        gate_.wait(lock, [&] { return entered_ >= writes; });
    }
    void Release() {
        std::lock_guard lock(gateMutex_);
        held_ = false;
        gate_.notify_all();
    }
    int Entered() {
        std::lock_guard lock(gateMutex_);
        return entered_;
    }

    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool held_ = false;
    int entered_ = 0;
};

TEST_F(BackgroundFileWriterTest, AHandedOffWriteLandsAtomicallyAndPrivately) {
    const std::string path = tempDir + "/save.dat";
    const std::uint64_t before = BackgroundWritesCompleted();
    WriteFileInBackground(path, std::string("new\0bytes", 9));
    EXPECT_TRUE(FlushFileWrites(path));
    EXPECT_EQ(Content(path), std::string("new\0bytes", 9));
    EXPECT_EQ(BackgroundWritesCompleted(), before + 1);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(tempDir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

// While one write of a path is under way, every later hand-off but the last is dropped, and
// the last lands after the one under way, never before it.
TEST_F(BackgroundFileWriterTest, OnlyTheLatestBytesOfAPathAreWrittenInOrder) {
    const std::string path = tempDir + "/save.dat";
    const std::string other = tempDir + "/other.dat";
    HoldWritesOf(path);
    const std::uint64_t before = BackgroundWritesCompleted();
    WriteFileInBackground(path, "first");
    WaitUntilHeld(1);  // the worker is inside the write of "first"
    WriteFileInBackground(path, "second");
    WriteFileInBackground(other, "other");
    WriteFileInBackground(path, "third");
    WriteFileInBackground(path, "fourth");
    // Another path does not wait behind the held one.
    EXPECT_TRUE(FlushFileWrites(other));
    EXPECT_EQ(Content(other), "other");
    EXPECT_FALSE(fs::exists(path));
    Release();
    EXPECT_TRUE(FlushAllFileWrites());
    EXPECT_EQ(Content(path), "fourth");
    // "first", "other" and "fourth": the middle two of the path were never written.
    EXPECT_EQ(BackgroundWritesCompleted(), before + 3);
    EXPECT_EQ(Entered(), 2);
}

// A read of a path with a write still waiting reads the new bytes, not the old file.
TEST_F(BackgroundFileWriterTest, AReadAfterAPendingWriteSeesTheNewBytes) {
    const std::string path = tempDir + "/save.dat";
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    const std::string gatePath = tempDir + "/gate.dat";
    HoldWritesOf(gatePath);
    WriteFileInBackground(gatePath, "keeps the worker busy");
    WaitUntilHeld(1);
    WriteFileInBackground(path, "new");  // waits behind the held write
    FileReadResult read = ReadFile(path);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bytes, "new");
    // Moving the file aside takes the new bytes along too.
    WriteFileInBackground(path, "newer");
    ASSERT_EQ(RenameWithoutReplacing(path, tempDir + "/aside.dat"), 0);
    EXPECT_EQ(Content(tempDir + "/aside.dat"), "newer");
    Release();
}

TEST_F(BackgroundFileWriterTest, QuittingAndSceneChangesFinishEveryPendingWrite) {
    const std::string gatePath = tempDir + "/gate.dat";
    const std::string path = tempDir + "/save.dat";
    struct Case {
        const char* name;
        std::function<void()> finish;
    };
    const Case cases[] = {
        {"quit", [&] { runtime->Quit(); }},
        {"scene change",
         [&] {
             SceneManager::RegisterScene("Next", [](Scene&) {});
             SceneManager::LoadScene("Next");
             runtime->Tick(0.016f);
             SceneManager::UnregisterScene("Next");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        HoldWritesOf(gatePath);
        WriteFileInBackground(gatePath, "busy");
        WaitUntilHeld(1);
        WriteFileInBackground(path, c.name);
        std::thread releaser([&] {
            // The flush waits for the held write; let it go once the flush has begun.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Release();
        });
        c.finish();
        EXPECT_EQ(Content(path), c.name);
        releaser.join();
        SetFileFaultHook({});
    }
}

TEST_F(BackgroundFileWriterTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
    const std::string path = tempDir + "/save.dat";
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    for (FileStep step :
         {FileStep::CreateTemporary, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        SetFileFaultHook([step](FileStep s, const std::string&) { return s == step ? EIO : 0; });
        LogCapture log;
        WriteFileInBackground(path, "new", "Save file not written: ");
        EXPECT_FALSE(FlushFileWrites(path));
        EXPECT_TRUE(log.Contains("Save file not written: "));
        EXPECT_TRUE(log.Contains("Input/output error"));
        EXPECT_TRUE(log.Contains("the previous file is kept"));
        SetFileFaultHook({});
        EXPECT_EQ(Content(path), "old");
        for (const auto& entry : fs::directory_iterator(tempDir))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
    }
    // The next write that works repairs the state.
    WriteFileInBackground(path, "new");
    EXPECT_TRUE(FlushFileWrites(path));
    EXPECT_TRUE(FlushAllFileWrites());
    EXPECT_EQ(Content(path), "new");
}

}  // namespace
