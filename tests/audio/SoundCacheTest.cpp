// Synthesized clips kept on disk: a second start reads them back sample for sample, and a
// damaged, truncated or foreign entry is rendered again and rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"

using namespace Engine;

namespace {

constexpr const char* kPreset =
    R"({"duration": 0.3, "layers": [{"wave": "square", "freq": 330, "volume": 0.7}]})";

class SoundCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("SNOUT_TEST_TMP");
        dir_ = std::string(base && *base ? base : "/tmp/snout-audio-test") + "/soundcache-data";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Paths::SetDataDirOverride(dir_);
        SoundLibrary::Clear();
    }
    void TearDown() override {
        SoundLibrary::Clear();
        Paths::SetDataDirOverride("");
    }
    std::string Entry() const { return SoundCache::PathFor(SoundCache::KeyFor("buzz", kPreset)); }
    std::string dir_;
};

TEST_F(SoundCacheTest, ASecondLoadReadsTheSameSamplesBack) {
    const AudioClipPtr rendered = SoundLibrary::Add("buzz", kPreset);
    ASSERT_TRUE(rendered);
    ASSERT_TRUE(std::filesystem::exists(Entry()));
    SoundLibrary::Clear();
    LogCapture log;
    const AudioClipPtr cached = SoundLibrary::Add("buzz", kPreset);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(cached->name(), "buzz");
    EXPECT_EQ(cached->channels(), rendered->channels());
    EXPECT_EQ(cached->frequency(), rendered->frequency());
    EXPECT_EQ(cached->data(), rendered->data());
    EXPECT_EQ(SoundLibrary::Get("buzz"), cached);
}

TEST_F(SoundCacheTest, TheKeyFollowsThePresetTextTheNameAndTheSynthesizer) {
    const auto key = SoundCache::KeyFor("buzz", kPreset);
    EXPECT_NE(SoundCache::KeyFor("buzz2", kPreset), key);
    EXPECT_NE(SoundCache::KeyFor("buzz", std::string(kPreset) + " "), key);
    EXPECT_EQ(SoundCache::KeyFor("buzz", kPreset), key);
}

TEST_F(SoundCacheTest, DamagedEntriesAreRenderedAgainAndRewritten) {
    const AudioClipPtr rendered = SoundLibrary::Add("buzz", kPreset);
    ASSERT_TRUE(rendered);
    const std::string path = Entry();
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    std::string foreignKey = good;
    foreignKey[8] = static_cast<char>(foreignKey[8] ^ 1);
    const Case cases[] = {
        {"a flipped sample byte", flipped, "checksum"},
        {"a truncated file", good.substr(0, good.size() - 6), "size"},
        {"a file shorter than its header", good.substr(0, 10), "header"},
        {"another preset's entry", foreignKey, "another preset"},
        {"no clip at all", "hello", "header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        SoundLibrary::Clear();
        LogCapture log;
        const AudioClipPtr again = SoundLibrary::Add("buzz", kPreset);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->data(), rendered->data());
        EXPECT_TRUE(log.Contains("stale")) << "logged";
        EXPECT_TRUE(log.Contains(c.reason));
        std::ifstream in(path, std::ios::binary);
        const std::string now(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(now, good) << "rewritten";
    }
}

}  // namespace
