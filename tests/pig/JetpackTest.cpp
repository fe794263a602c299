// The jetpack: nothing while unavailable, take-off through the character's jump, lift with
// the forward lean, release, and in-air turning.
#include <cmath>

#include "engine/input/InputSystem.h"
#include "tests/pig/PigFixture.h"

namespace PigTest {

class JetpackTest : public PigFixture {
protected:
    void Hold(bool held) {
        auto& input = InputSystem::Ensure().State();
        if (held)
            input.PressVirtualButton(Actions::kFly, this);
        else
            input.ReleaseVirtualButton(Actions::kFly, this);
    }
};

TEST_F(JetpackTest, HoldingFlyWhileUnavailableDoesNothing) {
    Settle();
    const float y0 = pig->transform()->position().y;
    Hold(true);
    Step(30);
    EXPECT_FALSE(jetpack->currentFlyState);
    EXPECT_NEAR(pig->transform()->position().y, y0, 0.02f);
    EXPECT_FALSE(character->justJumped);
}

TEST_F(JetpackTest, TakeOffJumpsOnceThenThrustLiftsAndLeansForward) {
    Settle();
    character->EnableJetpack();
    const float y0 = pig->transform()->position().y;
    Hold(true);
    Step();
    Step();
    EXPECT_TRUE(jetpack->currentFlyState);
    EXPECT_TRUE(character->justJumped);  // the take-off went through the normal jump
    Step(60);
    const float y1 = pig->transform()->position().y;
    EXPECT_GT(y1, y0 + 2.0f);
    // Thrust leans forward by one fifth of the facing: about 11.3 degrees from vertical.
    const float lean = std::acos(glm::dot(jetpack->direction, Vec3::up)) * Mathf::Rad2Deg;
    EXPECT_NEAR(lean, 11.31f, 0.05f);
    EXPECT_GT(pig->transform()->position().z, 0.2f);
    // Still climbing while held.
    Step(20);
    EXPECT_GT(pig->transform()->position().y, y1);
}

TEST_F(JetpackTest, ReleaseStopsThrustAndThePigFallsTurnableBackToTheGround) {
    Settle();
    character->EnableJetpack();
    Hold(true);
    Step(60);
    Hold(false);
    Step(2);
    EXPECT_FALSE(jetpack->currentFlyState);
    const float top = pig->transform()->position().y;
    // Turning in the air; 0.25 does not turn.
    character->SetHorizontal(0.25f);
    const float yaw0 = Yaw();
    Step(10);
    EXPECT_NEAR(Yaw(), yaw0, 0.01f);
    character->SetHorizontal(1.0f);
    Step(10);
    float turned = std::fabs(Yaw() - yaw0);
    if (turned > 180)
        turned = 360 - turned;
    EXPECT_NEAR(turned, 18.0f, 0.5f);
    character->SetHorizontal(0);
    for (int i = 0; i < 400 && !character->grounded; ++i)
        Step();
    EXPECT_TRUE(character->grounded);
    EXPECT_LT(pig->transform()->position().y, top - 1.0f);
}

TEST_F(JetpackTest, CountdownEndTakesTheJetpackAwayMidFlight) {
    Settle();
    character->SetTimeJetpackEnabled(1);
    character->EnableJetpack();
    Hold(true);
    Step(40);
    EXPECT_TRUE(jetpack->currentFlyState);
    Step(15);  // past 1 s
    EXPECT_FALSE(jetpack->Active());
    EXPECT_FALSE(jetpack->currentFlyState);
    const float vy = body->velocity().y;
    Step(20);
    EXPECT_NEAR(body->velocity().y, vy - 9.81f * 20 * kStep, 0.3f);  // gravity only
}

}  // namespace PigTest
