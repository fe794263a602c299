// The ad break: its dots in real time, the time scale it restores and the input it blocks.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "game/Ad/AdBreakScreen.h"

using namespace Quorvale::Ad;

namespace {

class AdBreak : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        screen = Content::AddAdBreakScreen(runtime->activeScene());
        Tick();
    }
    AdBreakScreen* screen = nullptr;
};

TEST_F(AdBreak, CountsDownThreeDotsInRealTimeThenRestoresTheTimeScaleAndCallsBack) {
    EXPECT_FALSE(screen->window->activeSelf());
    for (float before : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(before);
        Engine::Time::SetTimeScale(before);
        int called = 0;
        float calledAt = -1;
        const double start = Engine::Time::realtimeSinceStartup();
        screen->Show([&] {
            ++called;
            calledAt = static_cast<float>(Engine::Time::realtimeSinceStartup() - start);
            EXPECT_EQ(Engine::Time::timeScale(), before);
        });
        EXPECT_TRUE(screen->window->activeSelf());
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(screen->countdownText->text(), "...");
        const double gameBefore = Engine::Time::time();
        RunFor(1.0f);
        EXPECT_EQ(screen->countdownText->text(), "..");
        RunFor(0.9f);
        EXPECT_EQ(screen->countdownText->text(), ".");
        RunFor(0.6f);
        EXPECT_EQ(called, 0);
        EXPECT_EQ(Engine::Time::time(), gameBefore);  // the game stood still
        RunFor(0.5f);
        EXPECT_EQ(called, 1);
        EXPECT_NEAR(calledAt, 2.7f, 2.0f / 60.0f);
        EXPECT_FALSE(screen->window->activeSelf());
        EXPECT_EQ(Engine::Time::timeScale(), before);
    }
    EXPECT_EQ(AdStats::breaks, 3);
}

TEST_F(AdBreak, NothingUnderTheBreakCanBePressedWhileItCounts) {
    Engine::UI::Button* under = ButtonAt("CloseMessage", 540, 600, 200, 80);
    int clicks = 0;
    under->onClick.AddListener([&] {
        ++clicks;
        Engine::Time::SetTimeScale(1);  // as a message box that resumes the game
    });
    Engine::Time::SetTimeScale(0);  // the level message holds the game
    screen->Show([] {});
    Tap(640, 640);
    Tap(640, 360);
    EXPECT_EQ(clicks, 0);
    RunFor(3);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);  // the message box is still up, game held
    Tap(640, 640);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdBreak, ABreakStartedBeforeTheScreensFirstFrameStaysVisible) {
    Quorvale::Ad::AdBreakScreen* fresh = Content::AddAdBreakScreen(runtime->activeScene());
    fresh->Show([] {});  // the hub's first frame may come first
    Tick();
    EXPECT_TRUE(fresh->window->activeSelf());
    int second = 0;
    screen->Show([&] { ++second; });  // a second break while one counts is ignored
    RunFor(3);
    EXPECT_FALSE(fresh->window->activeSelf());
    EXPECT_FALSE(screen->window->activeSelf());
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
