// The boss: stands until the player comes within its pursuit range, chases and strikes it,
// stands again when the player leaves; its kill scores once by name and its object is gone
// five seconds later. A scene without a traffic controller costs it only its damage numbers.
#include "PopulationFixture.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/Game/Population/EnemyBoss.h"

namespace PopulationTest {
namespace {

using State = StreetFighter::State;

// Runs a boss against a player placed inside or outside its pursuit range, on a built navigation
// mesh. MakeBoss puts the boss in the scene, and the tests then move the player or land hits, step
// time and read back state, health, kills and scores. Only the first test makes a traffic
// controller; the others show that the boss manages without one.
class BossTest : public PopulationFixture {
protected:
    void SetUp() override {
        PopulationFixture::SetUp();
        BuildNavMesh();
    }
    EnemyBoss* MakeBoss(const Vector3& at) {
        SceneBuildScope build(*scene);
        GameObject* go = Pop::PlaceBoss(*scene, "Test", at);
        return go ? go->GetComponent<EnemyBoss>() : nullptr;
    }
};

TEST_F(BossTest, StandsUntilThePlayerIsInRangeChasesStrikesAndStandsAgain) {
    MakePlayer({0, 0.4f, 30});  // pursuit range 14
    auto pts = Chain({{0, 0, 0}, {0, 0, 10}}, false, false);
    MakeController(pts, {});
    EnemyBoss* boss = MakeBoss({0, 0, 0});
    ASSERT_NE(boss, nullptr);
    Seconds(4);
    EXPECT_EQ(boss->CurrentState(), State::Idle);
    EXPECT_LT(glm::length(boss->transform()->position()), 0.3f);
    // The player is already the target while the boss stands, so it is distance, not the lack of a
    // target, that holds it back.
    EXPECT_EQ(boss->Target(), static_cast<IDamagable*>(player));

    player->transform()->SetPosition({0, 0.4f, 10});
    Steps(2);
    EXPECT_EQ(boss->CurrentState(), State::Pursue);
    EXPECT_EQ(boss->GetComponent<NavMeshAgent>()->speed(), 2 * Pop::kBossTuning.speed);
    const float full = playerStats->Health();
    // Stops at the first loss of health, so the next check sees the damage of exactly one strike.
    ASSERT_TRUE(StepUntil([&] { return playerStats->Health() < full; }, 6));
    EXPECT_FLOAT_EQ(playerStats->Health(), full - Pop::kBossTuning.damage);
    // The next strike no sooner than 2 s later.
    Seconds(1.9f);
    EXPECT_FLOAT_EQ(playerStats->Health(), full - Pop::kBossTuning.damage);

    player->transform()->SetPosition({0, 0.4f, 80});
    Seconds(1.6f);  // the strike in progress ends first
    EXPECT_EQ(boss->CurrentState(), State::Idle);
    const Vector3 stood = boss->transform()->position();
    Seconds(2);
    EXPECT_LT(glm::distance(boss->transform()->position(), stood), 0.2f);
}

TEST_F(BossTest, AKillScoresOnceByNameAndTheBodyIsRemovedAfterFiveSeconds) {
    MakePlayer({0, 0.4f, 60});
    EnemyBoss* boss = MakeBoss({0, 0, 0});
    ASSERT_NE(boss, nullptr);
    Steps(2);
    // Tells whether the boss still exists once its object is removed, which the raw pointer
    // cannot.
    Ref<EnemyBoss> ref(boss);
    // Leaves one point of health, so the next hit is the killing one and the third strikes a dead
    // body, which must not score again.
    boss->GetHit(player, Pop::kBossTuning.health - 1);
    EXPECT_TRUE(kills.empty());
    boss->GetHit(player, 1);
    boss->GetHit(player, 50);
    EXPECT_EQ(kills, std::vector<std::string>{"Boss_Test"});
    EXPECT_EQ(scores, std::vector<int>{15});
    // 4.8 s and then 0.4 s more bracket the removal at five seconds.
    Seconds(4.8f);
    EXPECT_TRUE(ref);
    Seconds(0.4f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(kills.size(), 1u);
}

TEST_F(BossTest, WithoutATrafficControllerItLogsOnceAndStillFights) {
    MakePlayer({0, 0.4f, 5});
    // Starts before the boss is made, so a message logged during its set-up is counted too.
    LogCapture log;
    EnemyBoss* boss = MakeBoss({0, 0, 0});
    ASSERT_NE(boss, nullptr);
    const float full = playerStats->Health();
    ASSERT_TRUE(StepUntil([&] { return playerStats->Health() < full; }, 6));
    boss->GetHit(player, 10);
    EXPECT_EQ(log.Count("no traffic controller in the scene"), 1);
    EXPECT_FLOAT_EQ(boss->CurrentHealth(), Pop::kBossTuning.health - 10);
}

TEST_F(BossTest, DisabledAndEnabledBeforeDeathItComesBackWholeWithoutATarget) {
    // At 8 units the player is well inside the range of 14, so the idle state at the end comes
    // from the missing target, not from distance.
    MakePlayer({0, 0.4f, 8});
    EnemyBoss* boss = MakeBoss({0, 0, 0});
    ASSERT_NE(boss, nullptr);
    Steps(2);
    boss->GetHit(player, 30);
    boss->gameObject()->SetActive(false);
    Steps(2);
    boss->gameObject()->SetActive(true);
    // No step lies between enabling and this check: health and target are reset by the activation
    // itself.
    EXPECT_FLOAT_EQ(boss->CurrentHealth(), Pop::kBossTuning.health);
    EXPECT_EQ(boss->Target(), nullptr);
    Seconds(2);
    EXPECT_EQ(boss->CurrentState(), State::Idle);
}

}  // namespace
}  // namespace PopulationTest
