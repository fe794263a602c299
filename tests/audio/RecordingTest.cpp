// Recording the mix: the float WAV stream and OpenAL Soft's loopback device behind
// --audio-out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/OpenALDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace {

using namespace Engine;

// Creates the folder but not the file, and wipes nothing, so a file from an earlier run may still
// be there and callers remove it first.
std::string TempPath(const std::string& name) {
    const char* tmp = std::getenv("SNOUT_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "recording";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// A file that cannot be opened gives an empty vector, which Parse then reports as too short.
std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes because the offset need not be aligned for a 32-bit read. There is no bounds
// check: the caller makes sure that four bytes remain.
std::uint32_t U32(const std::vector<char>& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::uint16_t U16(const std::vector<char>& b, std::size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// The zeros remain if the format chunk is missing, so the callers' comparisons fail. Samples are
// interleaved by channel.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<float> samples;
};

// Reads the chunks of a float WAV as players do: RIFF sizes must add up.
Wav Parse(const std::vector<char>& b) {
    Wav w;
    // ASSERT macros need a function returning void, so the size is expected first and then tested
    // again to leave before reading out of range.
    EXPECT_GE(b.size(), 12u);
    if (b.size() < 12)
        return w;
    EXPECT_EQ(std::string(b.data(), 4), "RIFF");
    // The RIFF size leaves out its own eight bytes of id and length.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.data() + 8, 4), "WAVE");
    // Each chunk is a four-byte id, a four-byte size and the body. Unknown ids are stepped over.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.data() + at, 4);
        const std::uint32_t size = U32(b, at + 4);
        if (id == "fmt ") {
            w.format = U16(b, at + 8);
            w.channels = U16(b, at + 10);
            w.rate = static_cast<int>(U32(b, at + 12));
            // The six bytes skipped before this field hold the byte rate and the block alignment.
            w.bits = U16(b, at + 22);
        } else if (id == "data") {
            // The data chunk must reach the exact end of the file, so a size left unpatched after
            // streaming would show here.
            EXPECT_EQ(at + 8 + size, b.size());
            w.samples.resize(size / 4);
            std::memcpy(w.samples.data(), b.data() + at + 8, w.samples.size() * 4);
        }
        at += 8 + size;
    }
    return w;
}

TEST(WavStreamWriterTest, StreamsFloatsUnclippedAndAppearsOnlyWhenComplete) {
    const std::string path = TempPath("stream.wav");
    std::filesystem::remove(path);
    WavStreamWriter w;
    ASSERT_TRUE(w.Open(path, 2, 8000));
    // Write counts frames, not values: these four floats are two stereo frames. 1.5 and -1.25 lie
    // beyond full scale and must come back unchanged.
    const float first[] = {0.5f, -0.25f, 1.5f, -1.25f};
    const float second[] = {0.0f, 0.125f};
    w.Write(first, 2);
    w.Write(second, 1);
    EXPECT_FALSE(std::filesystem::exists(path));  // still being written
    EXPECT_TRUE(std::filesystem::exists(path + ".part"));
    ASSERT_TRUE(w.Close());
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    const Wav wav = Parse(ReadAll(path));
    EXPECT_EQ(wav.format, 3);  // IEEE float
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, 8000);
    EXPECT_EQ(wav.bits, 32);
    EXPECT_EQ(wav.samples, (std::vector<float>{0.5f, -0.25f, 1.5f, -1.25f, 0.0f, 0.125f}));
    EXPECT_EQ(w.framesWritten(), 3u);
}

TEST(WavStreamWriterTest, AFolderThatDoesNotExistIsRefusedWithALogLine) {
    LogCapture log;
    WavStreamWriter w;
    // TempPath makes only its own folder, so the subfolder in this name stays missing.
    EXPECT_FALSE(w.Open(TempPath("no-such-folder/x.wav"), 2, 8000));
    EXPECT_TRUE(log.Contains("cannot be created"));
    const float s[] = {1, 1};
    w.Write(s, 1);  // harmless
    EXPECT_FALSE(w.Close());
}

TEST(RecorderTest, MixesExactlyTheTimeItIsGivenIntoTheFile) {
    const std::string path = TempPath("mix.wav");
    // Otherwise a recording left by an earlier run could be read in place of the new one.
    std::filesystem::remove(path);
    {
        // The recorder lives in its own scope because the file is complete only once it has been
        // destroyed; reading it inside the block would be too early.
        auto dev = OpenALDevice::OpenRecorder(path);
        if (!dev)
            GTEST_SKIP() << "OpenAL Soft's loopback device is not available";
        // A 440 Hz tone at half scale for 0.2 s, at the listener.
        std::vector<float> tone(8820);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 44100);
        const VoiceId v = dev->Play(AudioClip::Create("tone", tone, 1, 44100), VoiceParams{}, 0);
        ASSERT_NE(v, kNoVoice);
        // Thirty frames of 1/60 s: 0.5 s, of which the tone fills the first 0.2 s.
        for (int i = 0; i < 30; ++i)
            dev->Update(1.0f / 60.0f);
        EXPECT_FALSE(dev->IsPlaying(v));
    }
    const Wav wav = Parse(ReadAll(path));
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.rate, 44100);
    // 0.5 s at 44100 Hz is 22,050 frames, or 735 per update. One frame of slack allows for 1/60
    // not being exact in a float.
    EXPECT_NEAR(static_cast<double>(wav.samples.size()) / 2, 22050, 1);
    float early = 0, late = 0;
    // Steps by whole frames and looks at the first channel only. The tone ends at frame 8,820, so
    // frames 8,000 to 10,000 are left out and the exact edge does not matter.
    for (std::size_t i = 0; i + 1 < wav.samples.size(); i += 2) {
        const float s = std::fabs(wav.samples[i]);
        if (i / 2 < 8000)
            early = std::max(early, s);
        else if (i / 2 > 10000)
            late = std::max(late, s);
    }
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(early, 1.0f);
    // Exactly zero, not merely quiet: once the voice has ended, nothing else may reach the mix.
    EXPECT_EQ(late, 0.0f);
}

}  // namespace
