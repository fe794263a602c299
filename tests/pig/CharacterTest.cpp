// The pig's body at the physics-step level: stick thresholds, turning, jumps, attacks and
// their cooldowns, health.
#include <cmath>

#include "tests/pig/PigFixture.h"

namespace PigTest {

TEST_F(PigFixture, StickThresholdsDecideIdleMoveAndTurn) {
    struct Case {
        float v, h;
        bool moves;  // Move ran (velocity follows the stick)
        bool turns;
    };
    const Case cases[] = {
        {0.2f, 0.2f, false, false},  // exactly 0.2 on both axes is idle
        {-0.2f, -0.2f, false, false}, {0.21f, 0.0f, true, false},
        {0.0f, 0.25f, true, false},  // moves (velocity 0) but 0.25 does not turn
        {0.0f, 0.26f, true, true},    {0.0f, -0.26f, true, true},
    };
    Settle();
    for (const Case& c : cases) {
        body->SetVelocity({0, 0, 0});
        const float yaw0 = Yaw();
        character->SetVertical(c.v);
        character->SetHorizontal(c.h);
        Step(10);
        const Vector3 vel = body->velocity();
        EXPECT_EQ(animator->GetBool("Running"), c.moves) << c.v << "," << c.h;
        if (c.moves) {
            EXPECT_NEAR(vel.z, 5 * c.v, 0.15f) << c.v << "," << c.h;
        }
        float turned = std::fabs(Yaw() - yaw0);
        if (turned > 180)
            turned = 360 - turned;
        EXPECT_EQ(turned > 0.5f, c.turns) << c.v << "," << c.h << " turned " << turned;
        if (c.turns) {
            EXPECT_NEAR(turned, 90 * std::fabs(c.h) * 10 * kStep, 0.3f);
        }
        character->SetVertical(0);
        character->SetHorizontal(0);
        Step(5);
        pig->transform()->SetRotation(Quaternion(1, 0, 0, 0));
        Step(2);
    }
}

TEST_F(PigFixture, TurnsOnTheSpotAtNinetyDegreesPerSecond) {
    Settle();
    const Vector3 start = pig->transform()->position();
    character->SetHorizontal(1);
    Step(50);  // one second
    float yaw = Yaw();
    EXPECT_NEAR(yaw, 90.0f, 1.5f);
    EXPECT_LT(Magnitude(pig->transform()->position() - start), 0.05f);
    EXPECT_NEAR(Magnitude(body->velocity() * Vector3(1, 0, 1)), 0.0f, 0.05f);
    // Forward now drives along the new facing (+X).
    character->SetHorizontal(0);
    character->SetVertical(1);
    Step(10);
    EXPECT_NEAR(body->velocity().x, 5.0f, 0.2f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.2f);
}

TEST_F(PigFixture, JumpLeavesTheGroundAndItsCooldownKeepsLaterRequests) {
    Settle();
    const float y0 = pig->transform()->position().y;
    character->SetJump(true);
    Step();
    EXPECT_FALSE(character->Jump());  // consumed
    EXPECT_TRUE(character->justJumped);
    EXPECT_TRUE(animator->GetBool("Jumping"));
    Step(10);
    EXPECT_GT(pig->transform()->position().y, y0 + 0.5f);
    EXPECT_FALSE(character->grounded);
    // Airborne: the request is neither performed nor consumed.
    character->SetJump(true);
    Step(5);
    EXPECT_TRUE(character->Jump());
    // Land; the request left standing is performed once the 0.8 s cooldown is over.
    int landedAt = -1;
    for (int i = 0; i < 200 && landedAt < 0; ++i) {
        Step();
        if (!character->Jump())
            landedAt = i;
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_TRUE(character->justJumped);
}

TEST_F(PigFixture, JumpWithinCooldownOnTheGroundIsNotConsumed) {
    Settle();
    character->SetJump(true);
    Step();
    // Put the pig back on the ground at once, still inside the cooldown.
    body->SetVelocity({0, 0, 0});
    pig->transform()->SetPosition({0, 0.02f, 0});
    Step(2);
    ASSERT_TRUE(character->grounded);
    character->SetJump(true);
    Step(10);  // 0.24 s after the jump: still cooling down
    EXPECT_TRUE(character->Jump());
    Step(40);  // past 0.8 s: performed
    EXPECT_FALSE(character->Jump());
}

TEST_F(PigFixture, AttackOnlyGroundedOneTargetPerAttackAndCooldownBlocksEverything) {
    Settle();
    GameObject* a = AddDummy({0, 0.6f, 1.2f});
    GameObject* b = AddDummy({0.2f, 0.6f, 1.3f});
    Step(2);  // both inside the zone, a first
    ASSERT_EQ(zone->damagables.size(), 2u);
    character->SetAttack(true);
    Step();
    EXPECT_FALSE(character->Attack());
    EXPECT_TRUE(character->justAttacked);
    EXPECT_TRUE(animator->GetBool("Attacking"));
    EXPECT_FLOAT_EQ(a->GetComponent<Dummy>()->health, 20);
    EXPECT_FLOAT_EQ(b->GetComponent<Dummy>()->health, 30);
    EXPECT_EQ(a->GetComponent<Dummy>()->lastDamager, character);
    // During 0.5 s: no second attack, no move, no turn, no jump.
    character->SetAttack(true);
    character->SetVertical(1);
    character->SetHorizontal(1);
    const float yaw0 = Yaw();
    Step(20);
    EXPECT_TRUE(character->Attack());
    EXPECT_FLOAT_EQ(a->GetComponent<Dummy>()->health, 20);
    EXPECT_NEAR(Yaw(), yaw0, 0.01f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.1f);
    // After the cooldown the waiting request is performed.
    Step(10);
    EXPECT_FALSE(character->Attack());
    EXPECT_FLOAT_EQ(a->GetComponent<Dummy>()->health, 10);
}

TEST_F(PigFixture, AttackRequestInTheAirWaitsForTheGround) {
    Settle();
    GameObject* a = AddDummy({0, 0.6f, 1.2f});
    character->SetJump(true);
    Step(3);
    ASSERT_FALSE(character->grounded);
    character->SetAttack(true);
    int performedAirborne = 0;
    while (!character->grounded) {
        Step();
        if (!character->Attack() && !character->grounded)
            ++performedAirborne;
        if (Time::time() > 5)
            break;
    }
    EXPECT_EQ(performedAirborne, 0);
    Step(30);
    EXPECT_FALSE(character->Attack());  // performed once grounded
    (void)a;
}

TEST_F(PigFixture, HealthCapsRaisesAndFallsBelowZero) {
    Settle();
    int changed = 0;
    stats->HealthChanged.Subscribe(&changed, [&changed] { ++changed; });
    character->AddHealth(10);
    EXPECT_FLOAT_EQ(stats->Health(), stats->MaxHealth());
    EXPECT_EQ(changed, 1);
    stats->SetMaxHealth(50);  // no event, health untouched
    EXPECT_EQ(changed, 1);
    EXPECT_FLOAT_EQ(stats->Health(), 100);
    for (int i = 0; i < 3; ++i)
        character->GetHit(nullptr, 40);
    EXPECT_FLOAT_EQ(stats->Health(), -30);  // 100 capped to the new maximum 50 by the first hit
    EXPECT_TRUE(character->IsDead());
    EXPECT_EQ(changed, 4);
}

TEST_F(PigFixture, JetpackCountdownShowsTimeAndRestartsWhenEnabledAgain) {
    Settle();
    character->SetTimeJetpackEnabled(3);
    character->EnableJetpack();
    EXPECT_TRUE(jetpack->Active());
    Step(75);  // 1.5 s
    character->SetJump(true);
    Step();
    ASSERT_TRUE(character->justJumped);
    Step(10);
    character->EnableJetpack();  // restarts from the full 3 s, mid-jump
    Step(35);                    // 0.92 s after the jump: its cooldown ended on time
    EXPECT_FALSE(character->justJumped);
    Step(90);  // 2.5 s since the re-enable
    EXPECT_TRUE(jetpack->Active());
    Step(35);  // past 3 s since the re-enable
    EXPECT_FALSE(jetpack->Active());
    EXPECT_FALSE(jetpack->currentFlyState);
}

TEST_F(PigFixture, AnimatorRunTriggerFiresOnceWhileMoving) {
    Settle();
    auto* anim = pig->GetComponent<ChracterAnimator>();
    anim->SetState(ChracterAnimator::State::Move);
    EXPECT_TRUE(animator->GetBool("Run"));
    animator->ResetTrigger("Run");
    anim->SetState(ChracterAnimator::State::Move);
    EXPECT_FALSE(animator->GetBool("Run"));
    anim->SetState(ChracterAnimator::State::Idle);
    const int rnd = animator->GetInteger("Rnd");
    EXPECT_GE(rnd, 0);
    EXPECT_LE(rnd, 4);
    anim->SetState(ChracterAnimator::State::Attack);
    EXPECT_TRUE(animator->GetBool("Attack"));
    EXPECT_LE(animator->GetInteger("Rnd"), 2);
    EXPECT_FALSE(animator->GetBool("Death"));
    anim->SetState(ChracterAnimator::State::Death);
    EXPECT_TRUE(animator->GetBool("Death"));
}

}  // namespace PigTest
