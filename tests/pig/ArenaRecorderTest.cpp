// The arena's record of the pig stays bounded in long runs: the track is decimated to a fixed
// number of evenly spaced samples that still span the whole run.
#include "content/Arena/ArenaRecorder.h"
#include "tests/pig/PigFixture.h"

namespace PigTest {
namespace {

using Content::Arena::ArenaRecorder;

class ArenaRecorderTest : public PigFixture {};

TEST_F(ArenaRecorderTest, TheTrackOfALongRunIsDecimatedNotGrown) {
    Settle();
    auto* recorder = GameObject::Create("Recorder")->AddComponent<ArenaRecorder>();
    recorder->pig = character;
    // Frames of a third of a second: one sample each until the track is full.
    const float start = Time::timeSinceLevelLoad();
    std::size_t most = 0;
    for (int frame = 0; frame < 900; ++frame) {
        rt->Tick(1.0f / 3.0f);
        most = std::max(most, recorder->Track().size());
    }
    const float end = Time::timeSinceLevelLoad();
    const auto& track = recorder->Track();
    EXPECT_LE(most, ArenaRecorder::kMaxTrackSamples);
    EXPECT_GE(track.size(), ArenaRecorder::kMaxTrackSamples / 2);
    EXPECT_GE(recorder->sampleInterval(), 2 * ArenaRecorder::kSampleSeconds);
    // Still the whole run, in time order.
    EXPECT_NEAR(track.front().time, start, 0.5f);
    EXPECT_NEAR(track.back().time, end, 2 * recorder->sampleInterval());
    for (std::size_t i = 1; i < track.size(); ++i)
        ASSERT_GT(track[i].time, track[i - 1].time) << i;
}

}  // namespace
}  // namespace PigTest
