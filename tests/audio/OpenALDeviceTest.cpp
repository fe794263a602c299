#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestUtil.h"
#include "engine/audio/OpenALDevice.h"

using namespace Engine;
using AudioTest::Clip;

namespace {

// OpenAL Soft's "null" back end mixes in real time without a sound card, so the real
// device code runs on CI machines too.
std::unique_ptr<OpenALDevice> OpenNullOutput(int voices) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto dev = OpenALDevice::Open(voices);
    unsetenv("ALSOFT_DRIVERS");
    return dev;
}

}  // namespace

TEST(OpenALDeviceTest, VoicesPlayFinishAndReturnToThePool) {
    auto dev = OpenNullOutput(2);
    if (!dev)
        GTEST_SKIP() << "OpenAL Soft's null output is not available";
    EXPECT_FALSE(dev->silent());
    const AudioClipPtr blip = Clip("blip", 0.05f);
    const AudioClipPtr hum = Clip("hum", 5.0f);
    VoiceParams p;
    p.spatial = true;
    p.position = {3, 0, -2};
    const VoiceId a = dev->Play(blip, p, 0);
    p.loop = true;
    const VoiceId b = dev->Play(hum, p, 1.0f);
    ASSERT_NE(a, kNoVoice);
    ASSERT_NE(b, kNoVoice);
    EXPECT_TRUE(dev->IsPlaying(b));
    EXPECT_GE(dev->PlaybackTime(b), 1.0f);
    // Both hardware voices are taken.
    EXPECT_EQ(dev->Play(blip, VoiceParams{}, 0), kNoVoice);
    // The mixer runs on OpenAL's own thread: on a busy machine it may take a while to reach
    // the blip's end, so wait for it (bounded) instead of for a fixed time.
    for (int i = 0; i < 100 && dev->IsPlaying(a); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        dev->Update(0.05f);
    }
    EXPECT_FALSE(dev->IsPlaying(a));
    EXPECT_TRUE(dev->IsPlaying(b));
    EXPECT_EQ(dev->activeVoices(), 1);
    // The finished voice's source is reused; bad numbers are sanitized on the way in.
    VoiceParams odd;
    odd.gain = std::nanf("");
    odd.pitch = -1;
    const VoiceId c = dev->Play(blip, odd, 0);
    EXPECT_NE(c, kNoVoice);
    dev->SetParams(b, odd);
    dev->SetListener({{1, 2, 3}, {0, 0, 1}, {0, 1, 0}, 0.5f});
    dev->Stop(b);
    EXPECT_FALSE(dev->IsPlaying(b));
    EXPECT_EQ(dev->PlaybackTime(b), 0.0f);
    // A clip that can make its samples again gives them up once the device holds them, and
    // plays on without them.
    const auto again = AudioClip::Create("again", std::vector<float>(800, 0.25f), 1, 8000);
    again->SetReload([] { return std::vector<float>(800, 0.25f); });
    const VoiceId first = dev->Play(again, VoiceParams{}, 0);
    ASSERT_NE(first, kNoVoice);
    EXPECT_FALSE(again->HasSamples());
    dev->Stop(first);
    EXPECT_NE(dev->Play(again, VoiceParams{}, 0), kNoVoice);
    EXPECT_FALSE(again->HasSamples());
    EXPECT_EQ(again->data(), std::vector<float>(800, 0.25f));
    // Empty and missing clips take no voice.
    EXPECT_EQ(dev->Play(nullptr, VoiceParams{}, 0), kNoVoice);
    EXPECT_EQ(dev->Play(AudioClip::Create("empty", {}, 1, 1000), VoiceParams{}, 0), kNoVoice);
}

TEST(OpenALDeviceTest, InitializeFallsBackToTheSilentDevice) {
    LogCapture log;
    EXPECT_FALSE(Audio::Initialize(true));
    EXPECT_TRUE(Audio::Device().silent());
    EXPECT_TRUE(log.Contains("silent device (asked for)"));
    Audio::Shutdown();
    EXPECT_FALSE(Audio::IsInitialized());
    // Without an explicit start the silent device is made on first use.
    EXPECT_TRUE(Audio::Device().silent());
    Audio::Shutdown();
}
