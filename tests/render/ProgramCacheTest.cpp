// The program binary cache without a GPU: an entry read back is the one stored; a missing
// entry is a miss; entries from another driver, another version of the file layout, damaged
// or cut-short entries and entries of another program are refused with a log line; and with
// no folder nothing is read or written. (The GL side is in ScreenshotTest.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ProgramCache.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

constexpr const char* kDriver = "Mesa | llvmpipe (LLVM 15.0.6, 256 bits) | OpenGL ES 3.2 | es";

std::string Folder(const std::string& name) {
    const char* base = std::getenv("SNOUT_TEST_TMP");
    const std::filesystem::path dir =
        std::filesystem::path(base ? base : "/tmp/snout-render-tests") / ("programcache-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

ProgramBinary Sample() {
    ProgramBinary b;
    b.format = 0x8740;
    for (int i = 0; i < 3000; ++i)
        b.bytes.push_back(static_cast<char>(i * 7 + 3));
    return b;
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

}  // namespace

TEST(RenderProgramCache, StoredEntryIsFoundAgainAndOthersMiss) {
    const ProgramCache cache(Folder("hit"), kDriver);
    const std::uint64_t key = ProgramCache::KeyFor("#version 300 es\n", "vs", "fs");
    ProgramBinary out;
    EXPECT_EQ(cache.Find(key, "lit", out), ProgramCache::Lookup::Miss);
    ASSERT_TRUE(cache.Store(key, Sample()));
    ASSERT_EQ(cache.Find(key, "lit", out), ProgramCache::Lookup::Hit);
    EXPECT_EQ(out.format, Sample().format);
    EXPECT_EQ(out.bytes, Sample().bytes);
    // Any change of what the program is built from is another key, hence a miss.
    for (const std::uint64_t other : {ProgramCache::KeyFor("#version 330 core\n", "vs", "fs"),
                                      ProgramCache::KeyFor("#version 300 es\n", "vs ", "fs"),
                                      ProgramCache::KeyFor("#version 300 es\n", "vs", "fs;"),
                                      ProgramCache::KeyFor("#version 300 es\nv", "s", "fs")}) {
        EXPECT_NE(other, key);
        EXPECT_EQ(cache.Find(other, "lit", out), ProgramCache::Lookup::Miss);
    }
}

TEST(RenderProgramCache, DecodeRefusesEveryKindOfBadEntry) {
    const std::uint64_t key = 0x1234abcdull;
    const std::string good = ProgramCache::Encode(key, kDriver, Sample());
    ProgramBinary out;
    ASSERT_EQ(ProgramCache::Decode(good, key, kDriver, out), ProgramCache::Lookup::Hit);

    auto flipped = [&](std::size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x40);
        return s;
    };
    struct Case {
        const char* what;
        std::string file;
        std::uint64_t key;
        std::string driver;
        ProgramCache::Lookup expected;
    };
    const Case cases[] = {
        {"empty file", "", key, kDriver, ProgramCache::Lookup::Damaged},
        {"cut inside the header", good.substr(0, 20), key, kDriver, ProgramCache::Lookup::Damaged},
        {"cut inside the driver name", good.substr(0, 50), key, kDriver,
         ProgramCache::Lookup::Damaged},
        {"cut inside the payload", good.substr(0, good.size() - 1), key, kDriver,
         ProgramCache::Lookup::Damaged},
        {"bytes appended", good + "x", key, kDriver, ProgramCache::Lookup::Damaged},
        {"bad magic", flipped(0), key, kDriver, ProgramCache::Lookup::Damaged},
        {"older file layout", flipped(8), key, kDriver, ProgramCache::Lookup::OtherDriver},
        {"another program's entry", good, key + 1, kDriver, ProgramCache::Lookup::Damaged},
        {"another driver version", good, key,
         "Mesa | llvmpipe (LLVM 16.0.0, 256 bits) | OpenGL ES 3.2 | es",
         ProgramCache::Lookup::OtherDriver},
        {"a payload byte changed", flipped(good.size() - 100), key, kDriver,
         ProgramCache::Lookup::Damaged},
        {"the checksum changed", flipped(good.size() - Sample().bytes.size() - 1), key, kDriver,
         ProgramCache::Lookup::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(ProgramCache::Decode(c.file, c.key, c.driver, out, &why), c.expected);
        EXPECT_FALSE(why.empty());
    }
    // An empty payload is never a usable program.
    EXPECT_EQ(ProgramCache::Decode(ProgramCache::Encode(key, kDriver, ProgramBinary{1, ""}), key,
                                   kDriver, out),
              ProgramCache::Lookup::Damaged);
}

TEST(RenderProgramCache, DamagedOrStaleFilesAreLoggedAndThenReplaced) {
    const std::string folder = Folder("damaged");
    const ProgramCache cache(folder, kDriver);
    const std::uint64_t key = ProgramCache::KeyFor("h", "v", "f");
    ProgramBinary out;

    WriteRaw(cache.PathFor(key), "garbage that is no entry at all, but long enough.........");
    {
        LogCapture log;
        EXPECT_EQ(cache.Find(key, "sky", out), ProgramCache::Lookup::Damaged);
        EXPECT_TRUE(log.Contains("damaged")) << (log.Lines().empty() ? "" : log.Lines()[0].second);
        EXPECT_TRUE(log.Contains("sky"));
    }
    const ProgramCache older(folder, "Mesa | llvmpipe | OpenGL ES 3.2 Mesa 22.0.0 | es");
    ASSERT_TRUE(older.Store(key, Sample()));
    {
        LogCapture log;
        EXPECT_EQ(cache.Find(key, "sky", out), ProgramCache::Lookup::OtherDriver);
        EXPECT_TRUE(log.Contains("stale"));
    }
    // What the caller does next: compile and store, after which the entry is good again.
    ASSERT_TRUE(cache.Store(key, Sample()));
    EXPECT_EQ(cache.Find(key, "sky", out), ProgramCache::Lookup::Hit);
    EXPECT_EQ(out.bytes, Sample().bytes);

    // A directory where the file should be is reported, not crashed on.
    const std::uint64_t other = ProgramCache::KeyFor("h2", "v", "f");
    std::filesystem::create_directories(cache.PathFor(other));
    LogCapture log;
    EXPECT_EQ(cache.Find(other, "ui", out), ProgramCache::Lookup::Damaged);
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST(RenderProgramCache, WithoutAFolderNothingIsReadOrWritten) {
    const ProgramCache cache("", kDriver);
    EXPECT_FALSE(cache.Enabled());
    EXPECT_TRUE(cache.PathFor(1).empty());
    ProgramBinary out;
    EXPECT_FALSE(cache.Store(1, Sample()));
    EXPECT_EQ(cache.Find(1, "lit", out), ProgramCache::Lookup::Miss);
}

// Pruning removes the cache's own entries that no program uses any more and nothing else:
// not the entries in use (whatever driver wrote them), not files the cache never writes,
// not an entry's name on something that is not one of its files.
TEST(RenderProgramCache, PruneRemovesOnlyOwnEntriesOutOfUse) {
    const std::string folder = Folder("prune");
    const ProgramCache cache(folder, kDriver);
    const ProgramCache otherDriver(folder, "Mesa | llvmpipe (LLVM 14.0.6, 256 bits) | 3.2 | es");
    const std::uint64_t used = ProgramCache::KeyFor("h", "vs", "fs");
    const std::uint64_t usedByOldDriver = ProgramCache::KeyFor("h", "vs", "fs2");
    const std::uint64_t stale = ProgramCache::KeyFor("h", "old vs", "fs");
    const std::uint64_t staleOfOldDriver = ProgramCache::KeyFor("h", "old vs", "fs2");
    ASSERT_TRUE(cache.Store(used, Sample()));
    ASSERT_TRUE(otherDriver.Store(usedByOldDriver, Sample()));
    ASSERT_TRUE(cache.Store(stale, Sample()));
    ASSERT_TRUE(otherDriver.Store(staleOfOldDriver, Sample()));
    const std::string entryBytes = ProgramCache::Encode(stale, kDriver, Sample());
    namespace fs = std::filesystem;
    const fs::path dir(folder);
    struct Foreign {
        const char* name;
        enum { File, Folder, Link } kind;
        std::string bytes;
    };
    const Foreign foreign[] = {
        {"notes.txt", Foreign::File, entryBytes},                       // not an entry's name
        {"00000000000000ab.prog.tmp", Foreign::File, entryBytes},       // nor this
        {"00000000000000AB.prog", Foreign::File, entryBytes},           // written in lower case
        {"00000000000ab.prog", Foreign::File, entryBytes},              // sixteen digits
        {"00000000000000ac.prog", Foreign::File, "a user's own file"},  // no entry header
        {"00000000000000ad.prog", Foreign::Folder, {}},
        {"00000000000000ae.prog", Foreign::Link, {}},  // to a stale entry outside
    };
    const fs::path outside = fs::path(Folder("prune-outside")) / "target.prog";
    WriteRaw(outside.string(), entryBytes);
    for (const Foreign& f : foreign) {
        if (f.kind == Foreign::File)
            WriteRaw((dir / f.name).string(), f.bytes);
        else if (f.kind == Foreign::Folder)
            fs::create_directory(dir / f.name);
        else
            fs::create_symlink(outside, dir / f.name);
    }

    EXPECT_EQ(cache.Prune({used, usedByOldDriver}), 2);
    EXPECT_TRUE(fs::exists(cache.PathFor(used)));
    EXPECT_TRUE(fs::exists(cache.PathFor(usedByOldDriver)));
    EXPECT_FALSE(fs::exists(cache.PathFor(stale)));
    EXPECT_FALSE(fs::exists(cache.PathFor(staleOfOldDriver)));
    for (const Foreign& f : foreign)
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / f.name))) << f.name;
    EXPECT_TRUE(fs::exists(outside));
    // What is left is all in use or not the cache's: a second pass removes nothing.
    EXPECT_EQ(cache.Prune({used, usedByOldDriver}), 0);
    ProgramBinary out;
    EXPECT_EQ(cache.Find(used, "lit", out), ProgramCache::Lookup::Hit);

    // Without a folder there is nothing to prune.
    EXPECT_EQ(ProgramCache("", kDriver).Prune({}), 0);
}

TEST(RenderProgramCache, FileNamesReadBackAsTheKeysTheyStandFor) {
    const ProgramCache cache("/x", kDriver);
    for (const std::uint64_t key : {std::uint64_t{0}, std::uint64_t{0xab},
                                    ProgramCache::KeyFor("h", "v", "f"), ~std::uint64_t{0}}) {
        const std::string path = cache.PathFor(key);
        std::uint64_t back = 1;
        ASSERT_TRUE(ProgramCache::KeyOfFileName(path.substr(path.rfind('/') + 1), back)) << path;
        EXPECT_EQ(back, key);
    }
    std::uint64_t k = 0;
    for (const char* bad :
         {"", ".prog", "0123456789abcdef", "0123456789abcdef.pro", "0123456789abcdeg.prog",
          "0123456789abcdef.prog ", "x0123456789abcdef.prog"})
        EXPECT_FALSE(ProgramCache::KeyOfFileName(bad, k)) << bad;
}
