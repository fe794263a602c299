/*
 * Checks how the sound state is named, parsed, stored and turned into a volume, and in which order
 * a generator hands out its values.
 */
#include <gtest/gtest.h>

#include "game/Foundation/Utils/EnumGenerator.h"
#include "game/Menu/Settings/SoundState.h"
#include "support/TestRuntime.h"

using namespace Quorvale::Menu::Settings;

namespace {

class SoundStateTest : public TestSupport::RuntimeTest {};

TEST_F(SoundStateTest, NamesRoundTripAndOnlyExactNamesParse) {
    EXPECT_EQ(ToString(SoundState::On), "On");
    EXPECT_EQ(ToString(SoundState::Off), "Off");
    EXPECT_EQ(ParseSoundState("On"), SoundState::On);
    EXPECT_EQ(ParseSoundState("Off"), SoundState::Off);
    // Wrong case, a leading space, digits, a cut name and a longer word must all fail, so parsing
    // has to compare the whole text exactly.
    for (const char* bad : {"", "on", "OFF", " On", "0", "1", "Of", "Offline"}) {
        EXPECT_FALSE(ParseSoundState(bad).has_value()) << bad;
    }
}

TEST_F(SoundStateTest, StoredTextThatNamesNoStateReadsAsOnAndIsLogged) {
    EXPECT_EQ(ReadStoredSoundState(), SoundState::On);  // nothing stored
    StoreSoundState(SoundState::Off);
    EXPECT_EQ(Engine::Preferences::GetString(kSoundStateKey), "Off");
    EXPECT_EQ(ReadStoredSoundState(), SoundState::Off);

    Engine::LogCapture log;
    Engine::Preferences::SetString(kSoundStateKey, "Loud");
    EXPECT_EQ(ReadStoredSoundState(), SoundState::On);
    EXPECT_EQ(ReadStoredSoundState(), SoundState::On);
    // Two reads of the same bad text leave one log line, so repeated reads do not flood the log.
    EXPECT_EQ(log.Count("'Loud' is no state name"), 1);
    // The bad text is left as it was; the next write replaces it.
    EXPECT_EQ(Engine::Preferences::GetString(kSoundStateKey), "Loud");
}

TEST_F(SoundStateTest, CycleRunsOnOffOnFromAFreshGenerator) {
    Quorvale::Utils::EnumGenerator<SoundState> generator;
    // The first call returns the first value rather than the one after it, and the third wraps
    // round. This is why a first click can land on On.
    EXPECT_EQ(generator.GetNext(), SoundState::On);
    EXPECT_EQ(generator.GetNext(), SoundState::Off);
    EXPECT_EQ(generator.GetNext(), SoundState::On);
    EXPECT_EQ(MasterVolumeFor(SoundState::On), 1.0f);
    EXPECT_EQ(MasterVolumeFor(SoundState::Off), 0.0f);
}

}  // namespace
