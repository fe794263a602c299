// Synthesized clips kept on disk: a second start reads them back sample for sample, a changed
// preset is synthesized again, and a damaged, truncated or foreign entry is rendered again and
// rewritten; the same holds when the folder is loaded on a worker thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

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
        Resources::SetRootOverride("");
        Paths::SetDataDirOverride("");
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<float> Rendered(const std::string& name, const std::string& json) {
        return RenderPreset(ParseSynthPreset(name, json))->data();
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

// A preset edited since the clip was cached has another key: it is synthesized again, and the
// old entry is never taken for it.
TEST_F(SoundCacheTest, AChangedPresetIsSynthesizedAgain) {
    const std::string changed =
        R"({"duration": 0.3, "layers": [{"wave": "square", "freq": 440, "volume": 0.7}]})";
    const AudioClipPtr before = SoundLibrary::Add("buzz", kPreset);
    ASSERT_TRUE(before);
    SoundLibrary::Clear();
    const AudioClipPtr after = SoundLibrary::Add("buzz", changed);
    ASSERT_TRUE(after);
    EXPECT_NE(after->data(), before->data());
    EXPECT_EQ(after->data(), Rendered("buzz", changed));
    EXPECT_TRUE(std::filesystem::exists(SoundCache::PathFor(SoundCache::KeyFor("buzz", changed))));
    // And the new entry is what the next start reads.
    SoundLibrary::Clear();
    LogCapture log;
    EXPECT_EQ(SoundLibrary::Add("buzz", changed)->data(), after->data());
    EXPECT_TRUE(log.Lines().empty());
}

// The start-up load on a worker thread: the first call that needs a clip waits for it, and the
// cache behaves as for a load on the calling thread.
TEST_F(SoundCacheTest, ALoadOnAWorkerThreadReadsAndRepairsTheCache) {
    const std::string root = dir_ + "/content";
    std::filesystem::create_directories(root + "/Snd");
    const std::string hum = R"({"duration": 0.4, "layers": [{"wave": "sine", "freq": 220}]})";
    const std::string hum2 = R"({"duration": 0.4, "layers": [{"wave": "sine", "freq": 247}]})";
    std::ofstream(root + "/Snd/buzz.json") << kPreset;
    std::ofstream(root + "/Snd/hum.json") << hum;
    Resources::SetRootOverride(root);
    {
        LogCapture log;
        SoundLibrary::LoadFolderInBackground("Snd");
        ASSERT_TRUE(SoundLibrary::Get("buzz"));
        EXPECT_EQ(SoundLibrary::Get("buzz")->data(), Rendered("buzz", kPreset));
        EXPECT_EQ(SoundLibrary::Get("hum")->data(), Rendered("hum", hum));
        EXPECT_EQ(SoundLibrary::All().size(), 2u);
        EXPECT_EQ(log.Count("2 clips rendered from 'Snd'"), 1);
    }
    // Next start: the buzz entry was damaged and the hum preset edited meanwhile.
    const std::string good = Read(Entry());
    std::ofstream(Entry(), std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 2);
    std::ofstream(root + "/Snd/hum.json", std::ios::trunc) << hum2;
    SoundLibrary::Clear();
    LogCapture log;
    SoundLibrary::LoadFolderInBackground("Snd");
    ASSERT_TRUE(SoundLibrary::Has("hum"));
    EXPECT_TRUE(log.Contains("Sound cache: " + Entry() + " is stale"));
    EXPECT_EQ(SoundLibrary::Get("buzz")->data(), Rendered("buzz", kPreset));
    EXPECT_EQ(Read(Entry()), good) << "rewritten";
    EXPECT_EQ(SoundLibrary::Get("hum")->data(), Rendered("hum", hum2));
    EXPECT_TRUE(std::filesystem::exists(SoundCache::PathFor(SoundCache::KeyFor("hum", hum2))));
}

}  // namespace

// A device that holds a library clip lets the clip drop its samples; asked again, the clip
// makes the very same ones, from the cache or, when the cache entry is gone, the synthesizer.
TEST_F(SoundCacheTest, ALibraryClipMakesItsReleasedSamplesAgain) {
    const AudioClipPtr clip = SoundLibrary::Add("buzz", kPreset);
    ASSERT_TRUE(clip);
    const std::vector<float> original = clip->data();
    const std::size_t frames = clip->samples();
    for (bool cacheGone : {false, true}) {
        SCOPED_TRACE(cacheGone ? "cache entry removed" : "from the cache");
        if (cacheGone)
            std::filesystem::remove(Entry());
        ASSERT_TRUE(clip->ReleaseSamples());
        EXPECT_FALSE(clip->HasSamples());
        EXPECT_EQ(clip->samples(), frames) << "the length needs no samples";
        EXPECT_EQ(clip->data(), original);
        EXPECT_TRUE(clip->HasSamples());
    }
}

// The silent device plays by length alone: a prepared library clip drops its samples (and
// still plays its full length), one that could not make them again keeps them.
TEST_F(SoundCacheTest, TheSilentDeviceLetsPreparedClipsDropTheirSamples) {
    const AudioClipPtr clip = SoundLibrary::Add("buzz", kPreset);
    ASSERT_TRUE(clip);
    const std::vector<float> original = clip->data();
    const AudioClipPtr plain = AudioClip::Create("plain", {0.1f, -0.2f}, 1, 8000);
    SilentAudioDevice device;
    device.Prepare(clip);
    device.Prepare(plain);
    device.Prepare(nullptr);
    EXPECT_FALSE(clip->HasSamples());
    EXPECT_TRUE(plain->HasSamples());
    const VoiceId voice = device.Play(clip, {}, 0.0f);
    ASSERT_NE(voice, kNoVoice);
    device.Update(clip->length() * 0.5f);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.PlaybackTime(voice), clip->length() * 0.5f, 1e-4f);
    EXPECT_FALSE(clip->HasSamples()) << "playing needs no samples";
    EXPECT_EQ(clip->data(), original);
    EXPECT_EQ(plain->data(), (std::vector<float>{0.1f, -0.2f}));
}

TEST(AudioClipSamples, OnlyAClipThatCanMakeThemAgainLetsThemGo) {
    const std::vector<float> pcm = {0.1f, -0.2f, 0.3f, -0.4f};
    const AudioClipPtr plain = AudioClip::Create("plain", pcm, 2, 8000);
    EXPECT_FALSE(plain->ReleaseSamples());
    EXPECT_EQ(plain->data(), pcm);

    const AudioClipPtr empty = AudioClip::Create("empty", {}, 1, 8000);
    empty->SetReload([] { return std::vector<float>{}; });
    EXPECT_FALSE(empty->ReleaseSamples());

    // A reload that fails or comes back the wrong length gives silence of the right length.
    for (std::vector<float> wrong : {std::vector<float>{}, std::vector<float>{0.5f, 0.5f}}) {
        const AudioClipPtr clip = AudioClip::Create("clip", pcm, 2, 8000);
        clip->SetReload([wrong] { return wrong; });
        ASSERT_TRUE(clip->ReleaseSamples());
        EXPECT_FALSE(clip->ReleaseSamples()) << "already gone";
        EXPECT_EQ(clip->samples(), 2u);
        EXPECT_FLOAT_EQ(clip->length(), 2.0f / 8000.0f);
        EXPECT_EQ(clip->data(), std::vector<float>(4, 0.0f));
    }
}
