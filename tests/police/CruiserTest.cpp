// The police car: one ram per entry of the pig into its trigger (damage and a throw, then
// five seconds standing), the wreck (score, one car-destroyed event, the effect given back
// by the pool even when the car is recalled first), the chase kept on a second placement,
// and the light bar (ranges that trade within the maximum, reset when the car comes back).
#include "PoliceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/Game/Police/PoliceLights.h"

namespace PoliceTest {
namespace {

class CruiserTest : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        BuildNavMesh();
        MakePlayer({0, 0.4f, 0});
        police = MakePolice({}, {});
    }
    float Lost() const { return playerStats->MaxHealth() - playerStats->Health(); }
    int FxActive() const {
        int n = 0;
        for (const auto& go : scene->objects())
            // The pool's folder of the same name holds the copies; the effect has the smoke.
            if (go->name() == Cop::kMulticolorFx && go->activeSelf() &&
                go->transform()->Find("Smoke"))
                ++n;
        return n;
    }
    PoliceController* police = nullptr;
};

TEST_F(CruiserTest, RamsOncePerEntryThrowsThePigAndThenStandsFiveSeconds) {
    PoliceEnemyCar* car = Cruiser({0, 0, 12}, police);
    ASSERT_TRUE(car);
    car->transform()->SetRotation(Euler(0, 180, 0));
    ASSERT_TRUE(StepUntil([&] { return car->Rams() > 0; }, 6));
    EXPECT_NEAR(Lost(), Cop::kCruiserTuning.damage, 1e-3f);
    EXPECT_EQ(car->CurrentState(), PoliceEnemyCar::State::Attacking);
    EXPECT_FALSE(car->PlayerInTrigger());
    const Vector3 v = player->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.y, 0.5f);  // thrown up and away
    // Staying close does not ram again, and once it has braked the car holds still.
    Seconds(1);
    const Vector3 at = car->transform()->position();
    Seconds(3.5f);
    EXPECT_EQ(car->Rams(), 1);
    EXPECT_LT(glm::distance(car->transform()->position(), at), 0.5f);
}

TEST_F(CruiserTest, TheTriggerCountsOnlyThePlayer) {
    PoliceEnemyCar* car = Cruiser({30, 0, 30}, police);
    ASSERT_TRUE(car);
    Steps(1);
    GameObject* other = GameObject::Create("Crate");
    other->SetTag("Enemy");
    auto* col = other->AddComponent<SphereCollider>();
    car->OnTriggerEnter(*col);
    EXPECT_FALSE(car->PlayerInTrigger());
    auto* pigCol = player->GetComponent<SphereCollider>();
    car->OnTriggerEnter(*pigCol);
    EXPECT_TRUE(car->PlayerInTrigger());
    car->OnTriggerExit(*pigCol);
    EXPECT_FALSE(car->PlayerInTrigger());
}

TEST_F(CruiserTest, AWreckScoresOnceAndItsEffectIsGivenBackByThePoolEvenAfterARecall) {
    PoliceEnemyCar* car = Cruiser({40, 0, 40}, police);
    ASSERT_TRUE(car);
    Steps(1);
    car->GetHit(player, 10);
    EXPECT_EQ(carsDestroyed, 0);
    car->GetHit(player, 1000);
    car->GetHit(player, 1000);
    EXPECT_EQ(carsDestroyed, 1);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.back(), 15);
    EXPECT_TRUE(kills.empty());  // cars report no kill
    EXPECT_EQ(FxActive(), 1);
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
    police->ReturnInPull(car);  // recalled before its five seconds are up
    Seconds(5.1f);
    EXPECT_EQ(FxActive(), 0);

    // Without an effect it still wrecks and goes back after 5 s.
    PoliceEnemyCar* plain = Cruiser({-40, 0, 40}, police);
    ASSERT_TRUE(plain);
    plain->onDestroyFx = "";
    Steps(1);
    plain->GetHit(player, 1000);
    EXPECT_EQ(FxActive(), 0);
    Seconds(4.9f);
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(plain->gameObject()->activeSelf());
}

TEST_F(CruiserTest, ACarPlacedAgainStillChasesThePlayer) {
    PoliceEnemyCar* car = Cruiser({0, 0, 30}, police);
    ASSERT_TRUE(car);
    Steps(2);
    police->ReturnInPull(car);
    PoliceEnemyCar* again = Cruiser({0, 0, 30}, police);
    ASSERT_EQ(again, car);
    Steps(2);
    EXPECT_EQ(again->CurrentState(), PoliceEnemyCar::State::Pursue);
    EXPECT_TRUE(again->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(CruiserTest, LightsTradeRangeWithinTheMaximumAndRestartWhenEnabled) {
    PoliceEnemyCar* car = Cruiser({60, 0, 60}, police);
    ASSERT_TRUE(car);
    auto* lights = car->GetComponent<PoliceLights>();
    ASSERT_TRUE(lights && lights->red && lights->blue);
    const float max = lights->lightMaxRange;
    EXPECT_FLOAT_EQ(lights->blue->range, max);
    EXPECT_FLOAT_EQ(lights->red->range, 0);
    bool redWasBright = false, blueWasBright = false;
    for (int i = 0; i < static_cast<int>(3 * max / kStep); ++i) {
        Steps(1);
        const float r = lights->red->range, b = lights->blue->range;
        ASSERT_GE(r, 0);
        ASSERT_GE(b, 0);
        ASSERT_LE(r, max + 1e-3f);
        ASSERT_NEAR(r + b, max, 1e-3f);
        redWasBright = redWasBright || r > 0.9f * max;
        blueWasBright = blueWasBright || b > 0.9f * max;
    }
    EXPECT_TRUE(redWasBright);
    EXPECT_TRUE(blueWasBright);
    // Switched off part-way through a period and on again: a fresh period, blue first.
    Seconds(max * 0.6f);
    lights->SetEnabled(false);
    lights->SetEnabled(true);
    EXPECT_FLOAT_EQ(lights->CurrentRange(), 0);
    EXPECT_FLOAT_EQ(lights->blue->range, max);
    for (int i = 0; i < static_cast<int>(2 * max / kStep); ++i) {
        Steps(1);
        ASSERT_LE(lights->red->range, max + 1e-3f);
        ASSERT_GE(lights->blue->range, -1e-3f);
    }
}

}  // namespace
}  // namespace PoliceTest
