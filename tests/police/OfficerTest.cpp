// The police officer: it stands (never patrols) out of range, runs in within its pursuit
// range, and shoots only from a shooting animation state entered while attacking; the
// damage lands 0.2 s later wherever the target is, never from a dead officer, and no more
// often than the cooldown. The muzzle flash goes out with a released officer; an officer
// placed by hand dies and leaves without a controller; a recycled officer keeps its
// once-only set-up and starts its use without a target.
#include "PoliceFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/ViewRegistry.h"

namespace PoliceTest {
namespace {

class OfficerTest : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        BuildNavMesh();
        MakePlayer({0, 0.4f, 0});
        police = MakePolice({}, {});
    }
    // Health the pig has lost so far.
    float Lost() const { return playerStats->MaxHealth() - playerStats->Health(); }
    // An officer `d` metres in front of the pig, ready to shoot (cooldown over).
    PoliceEnemy* ReadyOfficer(float d) {
        PoliceEnemy* o = Officer({d, 0, 0}, police);
        EXPECT_TRUE(o);
        Seconds(2.1f);
        return o;
    }
    PoliceController* police = nullptr;
};

TEST_F(OfficerTest, StandsOutOfPursuitRangeAndRunsInWithinIt) {
    PoliceEnemy* o = Officer({Cop::kOfficerTuning.pursueRange + 10, 0, 0}, police);
    ASSERT_TRUE(o);
    const Vector3 start = o->transform()->position();
    Seconds(2);
    EXPECT_EQ(o->CurrentState(), StreetFighter::State::Idle);
    EXPECT_LT(glm::distance(o->transform()->position(), start), 0.1f);
    o->transform()->SetPosition({Cop::kOfficerTuning.attackRange + 6, 0, 0});
    o->GetComponent<NavMeshAgent>()->Warp(o->transform()->position());
    Steps(3);
    EXPECT_EQ(o->CurrentState(), StreetFighter::State::Pursue);
    ASSERT_TRUE(StepUntil([&] { return o->CurrentState() == StreetFighter::State::Attacking; }, 5));
    EXPECT_LT(glm::distance(o->transform()->position(), player->Position()),
              Cop::kOfficerTuning.attackRange);
}

TEST_F(OfficerTest, TheShotLandsAFifthOfASecondAfterTheShootingStateWhereverTheTargetIs) {
    PoliceEnemy* o = ReadyOfficer(8);
    // The real animation: the aim, then a shot state whose hook calls ShootEffects.
    ASSERT_TRUE(StepUntil([&] { return o->ShotsFired() > 0; }, 2.0f));
    EXPECT_NEAR(Lost(), Cop::kOfficerTuning.damage, 1e-4f);

    // By hand, with the pig running out of range in between: it is hit all the same.
    PoliceEnemy* o2 = ReadyOfficer(6);
    o2->SetEnabled(true);
    ASSERT_TRUE(
        StepUntil([&] { return o2->CurrentState() == StreetFighter::State::Attacking; }, 1));
    const float before = Lost();
    const int shots = o2->ShotsFired();
    o2->ShootEffects();
    player->transform()->SetPosition({-60, 0.4f, 0});
    Seconds(0.16f);
    EXPECT_EQ(o2->ShotsFired(), shots);
    Seconds(0.08f);
    EXPECT_EQ(o2->ShotsFired(), shots + 1);
    EXPECT_GT(Lost(), before);
}

// Officers are culled like walkers: one no view draws keeps its limbs as they were, yet its
// state machine runs on and its shots land; seen again, it is posed the same frame.
TEST_F(OfficerTest, AnOfficerNoViewDrawsIsNotPosedButShootsAllTheSame) {
    auto view = [](Vector3 eye) {
        PublishedView v;  // draws the cube of 20 m around the eye
        v.position = eye;
        v.planes = {Vector4(1, 0, 0, 20 - eye.x), Vector4(-1, 0, 0, 20 + eye.x),
                    Vector4(0, 1, 0, 20 - eye.y), Vector4(0, -1, 0, 20 + eye.y),
                    Vector4(0, 0, 1, 20 - eye.z), Vector4(0, 0, -1, 20 + eye.z)};
        v.farDistance = 1000;
        v.layerDistances.fill(1000);
        ViewRegistry::Get().BeginFrame();
        ViewRegistry::Get().Add(v);
    };
    view({0, 0, 500});
    PoliceEnemy* o = ReadyOfficer(8);
    auto* animator = o->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    ASSERT_TRUE(StepUntil([&] { return o->ShotsFired() > 0; }, 2.0f));
    EXPECT_NEAR(Lost(), Cop::kOfficerTuning.damage, 1e-4f);
    EXPECT_GT(animator->evaluationsSincePose(), 30);
    view({0, 2, -6});
    Steps(1);
    EXPECT_EQ(animator->evaluationsSincePose(), 0);
}

TEST_F(OfficerTest, AShootingStateOutsideAnAttackShootsNothing) {
    PoliceEnemy* o = Officer({Cop::kOfficerTuning.pursueRange + 10, 0, 0}, police);
    ASSERT_TRUE(o);
    Seconds(2.5f);
    ASSERT_EQ(o->CurrentState(), StreetFighter::State::Idle);
    o->ShootEffects();
    Seconds(0.5f);
    EXPECT_EQ(o->ShotsFired(), 0);
    o->transform()->SetPosition({Cop::kOfficerTuning.attackRange + 8, 0, 0});
    o->GetComponent<NavMeshAgent>()->Warp(o->transform()->position());
    Steps(2);
    ASSERT_EQ(o->CurrentState(), StreetFighter::State::Pursue);
    o->ShootEffects();
    Seconds(0.3f);
    EXPECT_EQ(o->ShotsFired(), 0);
    EXPECT_FLOAT_EQ(Lost(), 0);
}

TEST_F(OfficerTest, ADeadOfficerFiresNoPendingShotAndItsFlashGoesOut) {
    PoliceEnemy* o = ReadyOfficer(6);
    ASSERT_TRUE(StepUntil([&] { return o->CurrentState() == StreetFighter::State::Attacking; }, 1));
    // Shot down between the shooting state and the shot.
    const int shots = o->ShotsFired();
    o->ShootEffects();
    Steps(2);
    o->GetHit(player, 1000);
    const float lost = Lost();
    Seconds(0.5f);
    EXPECT_EQ(o->ShotsFired(), shots);
    EXPECT_FLOAT_EQ(Lost(), lost);
    ASSERT_TRUE(o->shootLight);
    EXPECT_FALSE(o->shootLight->activeSelf());
}

TEST_F(OfficerTest, AReleasedOfficerDoesNotKeepItsMuzzleFlashLit) {
    PoliceEnemy* o = ReadyOfficer(6);
    ASSERT_TRUE(StepUntil([&] { return o->shootLight && o->shootLight->activeSelf(); }, 3));
    police->ReturnInPull(o);  // recalled mid-flash
    PoliceEnemy* again = Officer({6, 0, 0}, police);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->shootLight);
    EXPECT_FALSE(again->shootLight->activeSelf());
}

TEST_F(OfficerTest, CooldownLimitsShotsHoweverShortTheAttack) {
    PoliceEnemy* o = Officer({6, 0, 0}, police);
    ASSERT_TRUE(o);
    // Just long enough for the aim to reach its shot (a shorter attack never shoots).
    o->attackTime = 0.5f;
    Seconds(10.05f);
    // The first strike after the 2 s first-frame cooldown, then one per 2 s: at most 5 in 10 s.
    EXPECT_GE(o->ShotsFired(), 3);
    EXPECT_LE(o->ShotsFired(), 5);
}

TEST_F(OfficerTest, AKillScoresAndIsReportedByNameAndTheBodyGoesBack) {
    PoliceEnemy* o = Officer({25, 0, 0}, police);
    ASSERT_TRUE(o);
    Steps(1);
    o->GetHit(player, 10);
    EXPECT_TRUE(kills.empty());
    o->GetHit(player, 100);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0], Cop::kOfficer);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.back(), 15);
    o->GetHit(player, 100);
    EXPECT_EQ(kills.size(), 1u);
    Seconds(4.9f);
    EXPECT_TRUE(o->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(o->gameObject()->activeSelf());
}

TEST_F(OfficerTest, AnOfficerPlacedByHandDiesAndLeavesWithoutAController) {
    GameObject* go = Cop::PlacePostedOfficer("PostedOfficer_1", {25, 0, 0});
    ASSERT_TRUE(go);
    auto* o = go->GetComponent<PoliceEnemy>();
    Steps(1);
    EXPECT_FALSE(o->controller);
    o->GetHit(player, 1000);
    Seconds(5.1f);
    EXPECT_FALSE(go->activeSelf());
    // A pooled officer without a controller goes back to its pool.
    PoliceEnemy* pooled = Officer({30, 0, 0}, nullptr);
    ASSERT_TRUE(pooled);
    Steps(1);
    pooled->GetHit(player, 1000);
    Seconds(5.1f);
    EXPECT_FALSE(pooled->gameObject()->activeSelf());
}

TEST_F(OfficerTest, OnceOnlySetUpStaysAndEachHandOutStartsWithoutATarget) {
    PoliceEnemy* o = Officer({25, 0, 0}, police);
    ASSERT_TRUE(o);
    Steps(1);
    EXPECT_TRUE(o->SetUpDone());
    EXPECT_EQ(o->Target(), player);  // the first use hunts the pig
    o->GetHit(player, 5);
    police->ReturnInPull(o);
    PoliceEnemy* again = Officer({25, 0, 0}, police);
    ASSERT_EQ(again, o);  // the same scene object
    Steps(1);
    EXPECT_TRUE(again->SetUpDone());
    EXPECT_EQ(again->Target(), nullptr);  // per use: no target until hit
    EXPECT_FLOAT_EQ(again->CurrentHealth(), Cop::kOfficerTuning.health);
    EXPECT_EQ(again->CurrentState(), StreetFighter::State::Idle);
    again->GetHit(player, 1);
    EXPECT_EQ(again->Target(), player);
}

}  // namespace
}  // namespace PoliceTest
