/*
 * Checks tweens by stepping frames of known length and reading values at chosen moments. The ease
 * test calls EaseValue directly; the others start tweens through Tweens, let Tick advance them,
 * then look at the target, the completion callback or the active count. Steps such as 0.25 and
 * 0.0625 are exact in binary, so their sums reach 1.0 or 3.0 without drift. Callbacks capture test
 * locals by reference, so they may run only while the test body does.
 */
#include "UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class Tweening : public UiTest {
protected:
    Transform* Target() { return GameObject::Create("target")->transform(); }
};

TEST(EaseCurves, EndPointsAndShapes) {
    // OutBounce has to stay the last enumerator, or the curves after it go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
    // 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    // Elastic out overshoots past 1 early and then settles on it.
    float peak = 0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, EaseValue(Ease::OutElastic, static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.3f);
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.9f), 1.0f, 0.01f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);  // backs up first
}

TEST_F(Tweening, ReachesTheTargetExactlyAtItsDurationAndCompletesOnce) {
    Transform* t = Target();
    int completions = 0;
    Tweens::Scale(t, {2, 2, 2}, 1.0f)->OnComplete([&] { ++completions; });
    // Frames of 0.25 s (game time is capped per frame, so no longer frames here).
    Tick(1, 0.25f);
    EXPECT_NEAR(t->localScale().x, 1.25f, 1e-5f);  // linear by default
    Tick(2, 0.25f);
    EXPECT_NEAR(t->localScale().x, 1.75f, 1e-5f);
    EXPECT_EQ(completions, 0);
    Tick(1, 0.25f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(completions, 1);
    Tick(5, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenSystem::Get()->ActiveCount(), 0u);
}

TEST_F(Tweening, LoopsRestartFromTheStartAndCompleteAfterTheLastPlay) {
    // The police star pulse: X and Y scale separately to 1.1 over 1 s, elastic, 3 plays,
    // then back to 1 with the default curve.
    Transform* star = Target();
    int phase = 0;
    // Each pass gives one axis its own tween. The callback copies make, because the loop variable
    // is gone by the time the third play ends, and starts the return tween from inside the
    // completion.
    for (auto make : {&Tweens::ScaleX, &Tweens::ScaleY})
        make(star, 1.1f, 1.0f)
            ->SetEase(Ease::OutElastic)
            .SetLoops(3)
            .OnComplete([&phase, star, make] {
                ++phase;
                make(star, 1.0f, 1.0f);
            });
    Tick(2, 0.25f);
    EXPECT_GT(star->localScale().x, 1.1f) << "elastic overshoot half way";
    Tick(2, 0.25f);
    Tick(1, 0.0625f);  // 1.0625 s: second play restarted from 1
    EXPECT_LT(star->localScale().x, 1.1f);
    EXPECT_EQ(phase, 0);
    Tick(7, 0.25f);
    Tick(1, 0.125f);  // 2.9375 s
    EXPECT_EQ(phase, 0);
    Tick(1, 0.0625f);  // 3.0 s: both complete
    EXPECT_EQ(phase, 2);
    // The return tweens have just been started by the callbacks and have not moved the scale in
    // this frame.
    EXPECT_NEAR(star->localScale().x, 1.1f, 1e-5f);
    EXPECT_NEAR(star->localScale().y, 1.1f, 1e-5f);
    Tick(2, 0.25f);
    EXPECT_NEAR(star->localScale().x, 1.05f, 1e-4f) << "back to 1, linear";
    Tick(2, 0.25f);
    EXPECT_NEAR(star->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(star->localScale().z, 1.0f, 1e-5f);
}

TEST_F(Tweening, PingPongAndEndlessLoops) {
    Transform* t = Target();
    Tweens::MoveLocal(t, {10, 0, 0}, 1.0f)->SetLoops(2, LoopType::PingPong);
    // 1.5 s is one play out and half a play back, so x is 10 - 5 = 5. The second play then ends at
    // the start position, not at the target.
    Tick(6, 0.25f);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);  // half way back
    Tick(2, 0.25f);
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-4f);

    Transform* pulse = Target();
    bool completed = false;
    auto endless = Tweens::ScaleX(pulse, 3.0f, 0.5f);
    endless->SetLoops(-1).OnComplete([&] { completed = true; });
    // 32 frames of 0.125 s make 4 s, which is 8 plays of 0.5 s. The count of -1 leaves the tween
    // active after them.
    Tick(32, 0.125f);
    EXPECT_TRUE(endless->IsActive());
    EXPECT_EQ(endless->CompletedLoops(), 8);
    EXPECT_FALSE(completed);
}

TEST_F(Tweening, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    Transform* game = Target();
    Transform* real = Target();
    Tweens::Scale(game, {2, 2, 2}, 1.0f);
    Tweens::Scale(real, {2, 2, 2}, 1.0f)->SetRealTime();
    Time::SetTimeScale(0);
    Tick(2, 0.25f);
    EXPECT_EQ(game->localScale().x, 1.0f);
    EXPECT_NEAR(real->localScale().x, 1.5f, 1e-5f);
    Time::SetTimeScale(1);
    // Paused time is not caught up afterwards: this one frame moves the game tween by 0.25 and no
    // more.
    Tick(1, 0.25f);
    EXPECT_NEAR(game->localScale().x, 1.25f, 1e-5f);
}

TEST_F(Tweening, DelayColourAndDestroyedTargets) {
    auto* img = Element("img", 0, 0, 10, 10)->gameObject()->AddComponent<Image>();
    img->color = {1, 0, 0, 1};
    Tweens::ColorTo(img, {0, 0, 1, 0}, 1.0f)->SetDelay(0.5f);
    Tick(2, 0.25f);
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));
    // 1.0 s has now passed; less the 0.5 s delay, that is half of the 1 s fade.
    Tick(2, 0.25f);
    EXPECT_NEAR(img->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(img->color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-5f);

    Transform* doomed = Target();
    bool completed = false;
    Tweens::Scale(doomed, {3, 3, 3}, 1.0f)->OnComplete([&] { completed = true; });
    Tick(1, 0.1f);
    Object::Destroy(doomed->gameObject());
    Tick(1, 0.1f);
    // These 2 s also outlast the colour tween, which ends 1.5 s after its start. Without that the
    // active count below could not be 0.
    Tick(20, 0.1f);
    EXPECT_FALSE(completed) << "a tween of a destroyed object stops without completing";
    EXPECT_EQ(TweenSystem::Get()->ActiveCount(), 0u);
}

TEST_F(Tweening, KillStopsAndKillWithCompleteFinishes) {
    Transform* a = Target();
    Transform* b = Target();
    int done = 0;
    auto ta = Tweens::Scale(a, {2, 2, 2}, 1.0f);
    ta->OnComplete([&] { ++done; });
    Tweens::Scale(b, {4, 4, 4}, 1.0f)->OnComplete([&] { ++done; });
    Tick(2, 0.25f);
    // Kill leaves a at 1.5, its value after half a second, and does not run its callback. KillAll
    // with true moves b to its target and runs its callback before returning, so done is 1 without
    // another frame.
    ta->Kill();
    Tweens::KillAll(b, true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(b->localScale(), Vector3(4, 4, 4));
    Tick(4, 0.25f);
    EXPECT_NEAR(a->localScale().x, 1.5f, 1e-5f);
    EXPECT_EQ(done, 1);
}

}  // namespace
