// House ads over the game: the interstitial card and the rewarded video, what they block,
// pause and mute, their results, and the development build's immediate reward.
#include <gtest/gtest.h>

#include "AdFixture.h"

using namespace Quorvale::Ad;

namespace {

// Shows house ads through the ad service and checks the screen, time scale, volume, statistics and
// events around them. The fixture starts with no consent form due, insists on a loaded
// interstitial and then counts the watched and closed events in two members. A test shows an ad
// and ends it by a click, by letting time pass or by a script, then compares the counters. Nothing
// resets the counters within a test, so their values add up over its ads.
class HouseAds : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        StartWith(ConsentShouldShow::No);
        ASSERT_TRUE(service().InterstitialLoaded());
        service().UserWatchedRewardedVideo().Subscribe(this, [this] { ++watched; });
        service().RewardedVideoClosed().Subscribe(this, [this] { ++closed; });
    }
    int watched = 0;
    int closed = 0;
};

TEST_F(HouseAds, AnInterstitialBlocksInputPausesAndMutesUntilClosed) {
    Engine::UI::Button* under = ButtonAt("Under", 0, 0, 1280, 720);
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    // The round with 0 shows that closing puts back the scale found at the start; code that simply
    // set 1 would pass the first round only.
    for (float before : {1.0f, 0.0f}) {
        SCOPED_TRACE(before);
        Engine::Time::SetTimeScale(before);
        // A volume that is neither silent nor full tells a restored value from a fixed one.
        Engine::AudioListener::SetVolume(0.4f);
        service().ShowInterstitial();
        ASSERT_TRUE(screen().IsPresenting());
        EXPECT_FALSE(service().InterstitialLoaded());
        EXPECT_TRUE(screen().closeButton->gameObject()->activeSelf());
        EXPECT_FALSE(screen().skipButton->gameObject()->activeSelf());
        EXPECT_FALSE(screen().countdown->activeSelf());
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
        // The button fills 1280 by 720, so both taps lie over it, and zero clicks means that the
        // ad took them.
        Tap(200, 650);  // off the card, on the shade
        Tap(640, 360);  // on the card
        EXPECT_EQ(underClicks, 0);
        RunFor(3);  // an interstitial waits for its close button
        EXPECT_TRUE(screen().IsPresenting());
        Click(screen().closeButton.get());
        EXPECT_FALSE(screen().IsPresenting());
        EXPECT_EQ(Engine::Time::timeScale(), before);
        EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.4f);
        // The next round shows an interstitial at once, so the new card must have loaded by then.
        Tick(2);
        EXPECT_TRUE(service().InterstitialLoaded());  // the next card is ready
    }
    // The same tap now counts, which proves that the ad held it back before.
    Tap(640, 360);
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(AdStats::interstitials, 2);
    EXPECT_EQ(watched, 0);
}

TEST_F(HouseAds, ARewardedVideoCountsDownInRealTimeAndFinishesOnce) {
    Engine::Time::SetTimeScale(1);
    service().ShowIncentivized();
    ASSERT_TRUE(screen().IsPresenting());
    EXPECT_FALSE(screen().closeButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen().skipButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen().countdown->activeSelf());
    EXPECT_EQ(screen().countdownText->text(), "5");
    // 5 - 2.05 leaves 2.95 s, shown as 3, so the text rounds up. It moves although the time scale
    // is 0.
    RunFor(2.05f);
    EXPECT_EQ(screen().countdownText->text(), "3");
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // 2.05 + 2.8 makes 4.85 s, just short of the end; the 0.3 s that follow make 5.15 and finish
    // the video.
    RunFor(2.8f);
    EXPECT_TRUE(screen().IsPresenting());
    EXPECT_EQ(watched, 0);
    RunFor(0.3f);
    EXPECT_FALSE(screen().IsPresenting());
    Tick(2);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(AdStats::rewarded, 1);
}

TEST_F(HouseAds, ASkippedVideoIsClosedNotFinished) {
    service().ShowIncentivized();
    RunFor(1);
    Click(screen().skipButton.get());
    Tick(3);
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(closed, 1);
    // With the first second this passes the 5 s length, so a countdown still running after the
    // skip would raise the watched event here.
    RunFor(6);
    EXPECT_EQ(watched, 0);
    EXPECT_TRUE(service().IncentivizedLoaded());
}

TEST_F(HouseAds, ScriptedAnswersWatchOrSkip) {
    SetAdScript(AdScript::Skip);
    service().ShowIncentivized();
    // The skip comes well before the 5 s a full video takes. The counters run on into the watched
    // video below, hence closed is 2 there.
    RunFor(1.5f);
    Tick(2);
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(closed, 1);
    SetAdScript(AdScript::Watch);
    service().ShowIncentivized();
    RunFor(5.5f);
    Tick(2);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closed, 2);
    service().ShowInterstitial();
    // No click is needed here: with a script set, the interstitial goes away by itself.
    RunFor(2);
    EXPECT_FALSE(screen().IsPresenting());
}

TEST_F(HouseAds, StartingTheNetworkAgainDoesNotMultiplyTheWatchedEvent) {
    // Each answer to the form starts the network again: one start from the set-up and three here
    // make 4. If every start added a subscription, a single video would be counted as watched more
    // than once.
    for (int i = 0; i < 3; ++i) {
        service().ShowConsentForm();  // from the settings screen
        Tick(3);
        Click(screen().personalisedButton.get());
        Tick(3);
    }
    EXPECT_EQ(service().network().initializeCount(), 4);
    service().ShowIncentivized();
    RunFor(5.5f);
    Tick(2);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(HouseAds, TheDevelopmentBuildPaysAtOnceWithoutAVideo) {
    Engine::BuildInfo::SetDevelopmentBuildOverride(1);
    service().ShowIncentivized();
    // No tick lies between the call and these checks, so both events must be raised inside
    // ShowIncentivized. The rewarded statistic stays 0 because no video was shown.
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen().IsPresenting());
    EXPECT_EQ(AdStats::rewarded, 0);
}

TEST_F(HouseAds, AVideoAskedForWhileAnotherAdShowsFailsAsClosed) {
    service().ShowInterstitial();
    // The interstitial is still up. The refused request must still raise closed, or a caller
    // waiting for its result would wait forever.
    service().ShowIncentivized();
    Tick(2);
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(closed, 1);
}

}  // namespace
