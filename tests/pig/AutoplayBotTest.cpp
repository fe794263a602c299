// The autoplay bot plays the arena through the virtual controls only: it must find, reach
// and knock down every dummy, which takes turning, driving and repeated taps of attack.
#include "content/Bot/AutoplayBot.h"
#include "engine/input/Input.h"
#include "tests/pig/ArenaFixture.h"

namespace PigTest {

class AutoplayBotRun : public ArenaFixture {};

TEST_F(AutoplayBotRun, KnocksDownEveryDummyWithinHalfAMinute) {
    auto* bot = rt->AddSystem<Content::AutoplayBot>();
    const Engine::Vector3 start = pig->transform()->position();
    Seconds(30);
    for (const char* name : {"Dummy0", "Dummy1", "Dummy2"}) {
        Content::Arena::TargetDummy* d = Dummy(name);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsDead()) << name << " still has " << d->health;
    }
    EXPECT_GT(bot->distanceDriven(), 5.0f);
    EXPECT_GT(Engine::Magnitude(pig->transform()->position() - start), 3.0f);
    // Every tap is a fresh press: at 10 damage per hit, 3 hits per dummy.
    EXPECT_GE(bot->attacks(), 9);
    EXPECT_FALSE(pig->IsDead());
}

// The kinds the bot looks for are listed when it meets the pig: half a minute of play, with
// dummies knocked down, walks no type list over the scene again.
TEST_F(AutoplayBotRun, ItsLookupsWalkTheSceneOnlyWhenItMeetsThePig) {
    rt->AddSystem<Content::AutoplayBot>();
    Frames(1);
    const std::uint64_t walks = rt->typeListWalks();
    Seconds(30);
    ASSERT_TRUE(Dummy("Dummy0")->IsDead());
    EXPECT_EQ(rt->typeListWalks(), walks);
}

TEST_F(AutoplayBotRun, WithoutAPigItTouchesNoControl) {
    rt->AddSystem<Content::AutoplayBot>();
    Engine::SceneManager::LoadScene("empty");
    Seconds(1);
    EXPECT_FLOAT_EQ(Engine::Input::GetAxisRaw(Actions::kVertical), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Input::GetAxisRaw(Actions::kHorizontal), 0.0f);
    EXPECT_FALSE(Engine::Input::GetButton(Actions::kAttack));
}

}  // namespace PigTest
