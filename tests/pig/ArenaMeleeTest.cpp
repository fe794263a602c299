// A press of the attack button in the arena reaches the physics step whatever the frame
// rate: frames that run no physics step (60 or 144 frames against 50 steps a second) must
// not swallow the one-frame request.
#include "tests/pig/ArenaFixture.h"

namespace PigTest {

TEST_F(ArenaFixture, EveryAttackPressHitsTheDummyOnceAtAnyFrameRate) {
    struct Case {
        float fps;
        int gapFrames;  // frames between presses: over the 0.5 s cooldown, and prime so that
                        // the presses fall on every phase of the frame/step cycle
    };
    for (const Case c : {Case{60, 37}, Case{144, 89}, Case{30, 17}}) {
        const float dt = 1.0f / c.fps;
        Seconds(0.6f, dt);
        ASSERT_TRUE(pig->grounded);
        dummy->health = dummy->maxHealth = 1000;
        const int presses = 12;
        for (int i = 0; i < presses; ++i) {
            const float before = dummy->health;
            Press(Actions::kAttack);
            Frames(1, dt);
            Release(Actions::kAttack);
            Frames(c.gapFrames - 1, dt);
            EXPECT_FLOAT_EQ(dummy->health, before - 10) << c.fps << " fps, press " << i;
        }
    }
}

TEST_F(ArenaFixture, APressWhileTheGameIsStoppedIsGoneWhenItRunsAgain) {
    Seconds(0.6f);
    Engine::Time::SetTimeScale(0);
    Press(Actions::kAttack);
    Frames(1);
    Release(Actions::kAttack);
    EXPECT_TRUE(pig->Attack()) << "the request is set for its frame";
    Frames(3);
    EXPECT_FALSE(pig->Attack());
    Engine::Time::SetTimeScale(1);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(dummy->health, 30);
}

TEST_F(ArenaFixture, AnAttackPressInTheAirIsNotKeptForTheLanding) {
    Seconds(0.6f);
    Press(Actions::kJump);
    Frames(1);
    Release(Actions::kJump);
    Frames(6);
    ASSERT_FALSE(pig->grounded);
    Press(Actions::kAttack);
    Frames(1);
    Release(Actions::kAttack);
    Seconds(2);
    EXPECT_TRUE(pig->grounded);
    EXPECT_FLOAT_EQ(dummy->health, 30);
}

}  // namespace PigTest
