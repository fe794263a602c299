// The free prize: the hour between prizes, its countdown and fill, one payout per hour, and
// the stored time that cannot be read, lies ahead or was made before the clock went back.
#include <cctype>
#include <set>

#include "content/Menu/FreePrizePanel.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Menu/FreePrize/FreePrizeManager.h"
#include "shops/ShopFixture.h"

namespace ShopTest {
namespace {

using Menu::FreePrize::FreePrizeManager;
using Clock = FreePrizeManager::Clock;
using std::chrono::seconds;

// "MM/dd/yyyy HH:mm:ss"
bool IsUtcText(const std::string& s) {
    // A d stands for any digit and other characters must match as they are. The ranges are not
    // checked: 99/99/9999 99:99:99 would pass.
    const std::string shape = "dd/dd/dddd dd:dd:dd";
    if (s.size() != shape.size())
        return false;
    // The cast matters because std::isdigit is undefined for negative char values.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i])
            return false;
    return true;
}

class FreePrizeTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The stored text has no fractions of a second, so a whole-second clock can be compared
        // exactly after a round trip.
        clock = Clock::from_time_t(1798000000);  // a fixed moment, whole seconds
    }
    void Open() {
        panel = Content::AddFreePrize(canvasObject->transform());
        // Replaces the manager's time source before the first tick. The lambda reads the fixture's
        // clock on each call, so changing that member is enough to move time.
        panel.manager->now = [this] { return clock; };
        Tick();
    }
    // Moves the clock and ticks the manager directly, without waiting for engine time to pass.
    void Pass(int s) {
        clock += seconds(s);
        panel.manager->Tick();
    }
    std::string Stored() const {
        return Engine::Preferences::GetString(FreePrizeManager::kPreferencesKey);
    }

    Clock::time_point clock;
    Content::FreePrizePanel panel;
};

TEST_F(FreePrizeTest, FirstStartMayClaimAtOnceAndAClaimPaysOnce) {
    SetMoney(10);
    Open();
    EXPECT_TRUE(panel.claim->interactable());
    EXPECT_EQ(panel.timeLeft->text(), "");
    EXPECT_FLOAT_EQ(panel.clock->fillAmount(), 1.0f);
    TapButton(panel.claim);
    const int prize = Money() - 10;
    // The lower bound can be paid and the upper one cannot, so the default range is 20 to 59.
    EXPECT_GE(prize, 20);
    EXPECT_LT(prize, 60);
    EXPECT_EQ(panel.prize->text(), std::to_string(prize));
    EXPECT_TRUE(panel.prizeWindow->activeSelf());
    EXPECT_FALSE(panel.claim->interactable()) << "disabled at once, not on the next tick";
    EXPECT_EQ(SavedGold(), Money());
    EXPECT_TRUE(IsUtcText(Stored())) << Stored();
    EXPECT_EQ(FreePrizeManager::ParseUtc(Stored()), clock);
    // A second claim in the same moment pays nothing, even when called straight away.
    panel.manager->ShowPrize();
    EXPECT_EQ(Money(), 10 + prize);
    TapButton(panel.prizeOk);
    EXPECT_FALSE(panel.prizeWindow->activeSelf());
}

TEST_F(FreePrizeTest, ClaimWhilePausedPaysOnce) {
    Open();
    // With the time scale at 0, the refusal of a second claim cannot depend on scaled game time
    // moving on.
    Engine::Time::SetTimeScale(0);
    SetMoney(0);
    panel.manager->ShowPrize();
    const int once = Money();
    EXPECT_GT(once, 0);
    Engine::LogCapture log;
    panel.manager->ShowPrize();
    panel.manager->ShowPrize();
    EXPECT_EQ(Money(), once);
    EXPECT_TRUE(log.Contains("refused"));
    // The time scale is global and would otherwise stay at 0 for later tests.
    Engine::Time::SetTimeScale(1);
}

TEST_F(FreePrizeTest, TheHourCountsDownAndFills) {
    Open();
    panel.manager->ShowPrize();
    Pass(1);
    EXPECT_EQ(panel.timeLeft->text(), "59:59");
    // One second of 3600 has passed, so the gift is filled by 1/3600 while the text shows the 3599
    // seconds left as 59:59.
    EXPECT_NEAR(panel.gift->fillAmount(), 1.0f / 3600, 1e-5f);
    EXPECT_FALSE(panel.claim->interactable());
    // 1 + 1799 = 1800 seconds, half the hour: 30:00 left and a fill of 0.5.
    Pass(1799);
    EXPECT_EQ(panel.timeLeft->text(), "30:00");
    EXPECT_NEAR(panel.clock->fillAmount(), 0.5f, 1e-5f);
    Pass(1799);
    // 3599 seconds have passed. Minutes carry no leading zero, seconds do.
    EXPECT_EQ(panel.timeLeft->text(), "0:01");
    EXPECT_FALSE(panel.claim->interactable());
    Pass(1);
    EXPECT_EQ(panel.timeLeft->text(), "");
    EXPECT_TRUE(panel.claim->interactable());
}

TEST_F(FreePrizeTest, TheCountdownRunsInRealTimeWhilePaused) {
    Open();
    panel.manager->ShowPrize();
    Engine::Time::SetTimeScale(0);
    clock += seconds(10);
    // The manager has to tick by itself here, in unscaled time. The test's clock stands still
    // meanwhile, so the text is exactly 3600 - 10 = 3590 seconds, or 59:50.
    RunFor(1.2f);
    EXPECT_EQ(panel.timeLeft->text(), "59:50");
    Engine::Time::SetTimeScale(1);
}

TEST_F(FreePrizeTest, GameClosedForTwoHoursFindsThePrizeReady) {
    Engine::Preferences::SetString(FreePrizeManager::kPreferencesKey,
                                   FreePrizeManager::FormatUtc(clock - seconds(7200)));
    Open();
    EXPECT_TRUE(panel.claim->interactable());
    // Two hours have passed, yet the fill stops at 1 instead of reaching 2.
    EXPECT_FLOAT_EQ(panel.gift->fillAmount(), 1.0f);
}

TEST_F(FreePrizeTest, UnreadableStoredTimeCountsAsAbsent) {
    // 02/30 has the right shape but names no real day, and the junk after a valid time must spoil
    // it too, so neither a shape check nor a prefix match is enough.
    for (const char* stored : {"garbage", "23.12.2026 18:00:00", "02/30/2026 10:00:00",
                               "2026-12-23T18:00:00Z", "12/23/2026 18:00:00 junk", ""}) {
        SCOPED_TRACE(stored);
        Engine::Preferences::SetString(FreePrizeManager::kPreferencesKey, stored);
        EXPECT_FALSE(FreePrizeManager::ParseUtc(stored));
        Engine::LogCapture log;
        // A bare manager with no panel: PrizeReady has to work without any widgets wired.
        FreePrizeManager m;
        m.now = [this] { return clock; };
        EXPECT_TRUE(m.PrizeReady());
        EXPECT_TRUE(log.Contains("cannot be read"));
    }
}

// A claim time ahead of the clock (the clock was set back) restarts the hour from now: the
// prize never comes earlier than an hour after the claim.
TEST_F(FreePrizeTest, ClockSetBackGivesNoEarlyPrize) {
    Open();
    panel.manager->ShowPrize();
    const Clock::time_point claimed = clock;
    clock = claimed - seconds(1800);  // the device clock goes back half an hour
    Engine::LogCapture log;
    // The stored claim now lies 1800 seconds ahead. The tick replaces it with the current clock,
    // so the wait is a full 3600 seconds from here: 3599 is too early and one more makes the prize
    // ready.
    panel.manager->Tick();
    EXPECT_TRUE(log.Contains("lies in the future"));
    EXPECT_EQ(FreePrizeManager::ParseUtc(Stored()), clock);
    EXPECT_FALSE(panel.claim->interactable());
    SetMoney(0);
    panel.manager->ShowPrize();
    EXPECT_EQ(Money(), 0);
    Pass(3599);
    EXPECT_FALSE(panel.claim->interactable());
    Pass(1);
    EXPECT_TRUE(panel.claim->interactable());
}

TEST_F(FreePrizeTest, PrizeStaysBelowTheUpperBound) {
    Open();
    panel.manager->minPrize = 20;
    panel.manager->maxPrize = 22;
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        // Exactly one full wait per pass, so each claim is accepted. No tick is needed, since
        // ShowPrize checks the time itself.
        clock += seconds(FreePrizeManager::REWARD_TIME_SECONDS);
        panel.manager->ShowPrize();
        seen.insert(panel.manager->LastPrize());
    }
    // 22 is the excluded upper bound, so 20 and 21 remain. With both equally likely, 60 draws
    // practically always show the two.
    EXPECT_EQ(seen, (std::set<int>{20, 21}));
}

TEST(FreePrizeTime, UtcTextRoundTrips) {
    const auto t = Clock::from_time_t(0) + seconds(951782400);  // 29 Feb 2000, 00:00 UTC
    EXPECT_EQ(FreePrizeManager::FormatUtc(t), "02/29/2000 00:00:00");
    EXPECT_EQ(FreePrizeManager::ParseUtc("02/29/2000 00:00:00"), t);
    // 5 minutes and 9 seconds are the 309 added to the 13 hours.
    EXPECT_EQ(FreePrizeManager::ParseUtc("02/29/2000 13:05:09"), t + seconds(13 * 3600 + 309));
    // 2001 is no leap year, so the day does not exist; below, 24:00:00 is refused because hours
    // end at 23.
    EXPECT_FALSE(FreePrizeManager::ParseUtc("02/29/2001 00:00:00"));
    EXPECT_FALSE(FreePrizeManager::ParseUtc("02/29/2000 24:00:00"));
}

}  // namespace
}  // namespace ShopTest
