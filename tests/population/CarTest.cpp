// Cars: lane following and the point switch, the ram with its knock-back and recharge, the
// wreck that scores once, and the wreck effect that the pool gives back even when the car is
// recalled early.
#include "PopulationFixture.h"
#include "game/Game/Population/Car.h"

namespace PopulationTest {
namespace {

class CarTest : public PopulationFixture {
protected:
    Car* PlaceCar(const Vector3& at, Quorvale::Utils::Point* target) {
        Steps(1);  // the pool starts
        Car* car = Acquire<Car>(Pop::kSedan, at);
        EXPECT_NE(car, nullptr);
        if (car)
            car->target = target;
        return car;
    }
    float HorizontalDistance(const Vector3& a, const Vector3& b) {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }
};

TEST_F(CarTest, FollowsTheLaneAndSwitchesWithinThreeUnitsStandingStillThatFrame) {
    auto pts = Chain({{0, 0, 0}, {0, 0, 20}, {15, 0, 20}}, false, false);
    Car* car = PlaceCar({0, 0, 0}, pts[0]);
    ASSERT_NE(car, nullptr);
    car->speed = 6;
    const Vector3 start = car->transform()->position();
    Steps(1);  // at its own start point: switches to the next and does not advance
    EXPECT_EQ(car->target.get(), pts[1]);
    EXPECT_LT(HorizontalDistance(car->transform()->position(), start), 1e-3f);

    ASSERT_TRUE(StepUntil([&] { return car->target.get() == pts[2]; }, 6));
    EXPECT_LE(HorizontalDistance(car->transform()->position(), pts[1]->transform()->position()),
              3.0f + 6 * kStep);
    // It turns towards the new point and gets there too.
    ASSERT_TRUE(StepUntil(
        [&] {
            return HorizontalDistance(car->transform()->position(),
                                      pts[2]->transform()->position()) <= 3.0f;
        },
        8));
}

TEST_F(CarTest, APointWithoutNextStopsTheCarWithOneLogLine) {
    auto pts = Chain({{0, 0, 0}, {0, 0, 8}}, false, false);
    Car* car = PlaceCar({0, 0, 0}, pts[0]);
    ASSERT_NE(car, nullptr);
    LogCapture log;
    ASSERT_TRUE(StepUntil([&] { return !car->target && car->transform()->position().z > 4; }, 5));
    const Vector3 stopped = car->transform()->position();
    Seconds(1);
    EXPECT_LT(HorizontalDistance(car->transform()->position(), stopped), 0.05f);
    EXPECT_EQ(log.Count("has no next point"), 1);
    EXPECT_EQ(log.Count("no path point to drive to"), 0);  // one line per placement
}

TEST_F(CarTest, RamKnocksThePlayerAwayAndUpHurtsItThenRechargesForTwoSeconds) {
    auto pts = Chain({{0, 0, 0}, {0, 0, 50}}, false, false);
    Car* car = PlaceCar({0, 0, 0}, pts[1]);
    ASSERT_NE(car, nullptr);
    car->speed = 0;
    Character* pig = MakePlayer({0, 0.4f, 40});
    Steps(5);
    const float full = playerStats->Health();
    auto* body = pig->GetComponent<Rigidbody>();

    pig->transform()->SetPosition({0.5f, 0.8f, 2.6f});  // into the bumper, in front and right
    body->SetVelocity({0, 0, 0});
    Steps(2);
    EXPECT_FLOAT_EQ(playerStats->Health(), full - 3);
    EXPECT_FALSE(car->CanAttack());
    const Vector3 v = body->velocity();
    EXPECT_GT(v.y, 1.0f);
    EXPECT_GT(v.z, 1.0f);  // away from the car (the pig is in front of it)

    // Leaving and coming back within the recharge does nothing.
    pig->transform()->SetPosition({0, 0.4f, 40});
    Steps(5);
    pig->transform()->SetPosition({0.5f, 0.8f, 2.6f});
    Steps(2);
    EXPECT_FLOAT_EQ(playerStats->Health(), full - 3);

    // The recharge counts game time: stopped time holds it.
    Time::SetTimeScale(0);
    Tick(200, kStep);
    EXPECT_FALSE(car->CanAttack());
    Time::SetTimeScale(1);
    Seconds(2.1f);
    EXPECT_TRUE(car->CanAttack());
    pig->transform()->SetPosition({0, 0.4f, 40});
    Steps(5);
    pig->transform()->SetPosition({0.5f, 0.8f, 2.6f});
    Steps(2);
    EXPECT_FLOAT_EQ(playerStats->Health(), full - 6);
}

TEST_F(CarTest, RammingSomethingTaggedPlayerThatCannotBeHurtOnlyKnocksIt) {
    auto pts = Chain({{0, 0, 0}, {0, 0, 50}}, false, false);
    Car* car = PlaceCar({0, 0, 0}, pts[1]);
    ASSERT_NE(car, nullptr);
    car->speed = 0;
    GameObject* crate = GameObject::Create("PlayerCrate");
    crate->SetTag("PlayerProp");
    crate->transform()->SetPosition({0, 0.8f, 30});
    auto* body = crate->AddComponent<Rigidbody>();
    crate->AddComponent<SphereCollider>()->SetRadius(0.3f);
    Steps(3);
    LogCapture log;
    crate->transform()->SetPosition({0, 0.8f, 2.6f});
    Steps(2);
    EXPECT_GT(body->velocity().y, 1.0f);
    EXPECT_EQ(log.Count("cannot be hurt"), 1);
    EXPECT_FALSE(car->CanAttack());
}

TEST_F(CarTest, HitsAccumulateAndTheWreckingHitScoresTenOnceAndThrowsTheCar) {
    auto pts = Chain({{0, 0, 0}, {0, 0, 50}}, false, false);
    GameObject* attackerGo = GameObject::Create("Attacker");
    attackerGo->transform()->SetPosition({0, 0, -3});
    auto* attacker = attackerGo->AddComponent<HitLog>();
    TrafficController* traffic = MakeController(pts, {Pop::kSedan});
    Car* car = PlaceCar({0, 0, 0}, pts[1]);
    ASSERT_NE(car, nullptr);
    car->controller = traffic;
    Steps(3);

    car->GetHit(attacker, 0.4f);
    EXPECT_FALSE(car->Destroyed());
    EXPECT_TRUE(scores.empty());
    car->GetHit(attacker, 0.4f);
    EXPECT_FALSE(car->Destroyed());
    car->GetHit(attacker, 0.4f);  // 1.2 in all
    EXPECT_TRUE(car->Destroyed());
    EXPECT_EQ(scores, std::vector<int>{10});
    EXPECT_EQ(carsDestroyed, 1);
    for (int i = 0; i < 3; ++i)
        car->GetHit(attacker, 5);
    EXPECT_EQ(scores, std::vector<int>{10});
    EXPECT_EQ(carsDestroyed, 1);

    // Thrown away from the attacker (behind it) and up; it no longer drives.
    Steps(10);
    auto* body = car->GetComponent<Rigidbody>();
    EXPECT_GT(body->velocity().z, 1.0f);
    EXPECT_GT(car->transform()->position().y, 0.3f);
    EXPECT_EQ(car->target.get(), pts[1]);
}

TEST_F(CarTest, WreckAndEffectGoBackAfterFiveSecondsAndAnEarlyRecallLeaksNoEffect) {
    auto pts = Chain({{0, 0, 0}, {0, 0, 50}}, false, false);
    TrafficController* traffic = MakeController(pts, {Pop::kSedan});
    Car* car = PlaceCar({0, 0, 0}, pts[1]);
    ASSERT_NE(car, nullptr);
    car->controller = traffic;
    Steps(3);
    auto* fxNode = pool->PoolLibrary()->Find(Pop::kWreckFx);
    auto acquiredFx = [&] {
        int n = 0;
        for (auto& inst : fxNode->Instances())
            n += inst.Acquired() ? 1 : 0;
        return n;
    };

    car->GetHit(nullptr, 1);
    EXPECT_EQ(acquiredFx(), 1);
    Seconds(4.8f);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_EQ(acquiredFx(), 1);
    Seconds(0.4f);
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_EQ(acquiredFx(), 0);

    // A wreck recalled after one second: the effect still goes back at five.
    Car* again = Acquire<Car>(Pop::kSedan, {0, 0, 0});
    ASSERT_EQ(again, car);  // the same pooled instance, intact
    EXPECT_FALSE(again->Destroyed());
    EXPECT_FLOAT_EQ(again->Health(), 1);
    EXPECT_TRUE(again->CanAttack());
    again->controller = traffic;
    again->target = pts[1];
    Steps(2);
    again->GetHit(nullptr, 1);
    Seconds(1);
    traffic->ReturnInPull(again);
    EXPECT_FALSE(again->gameObject()->activeSelf());
    EXPECT_EQ(acquiredFx(), 1);
    Seconds(4.2f);
    EXPECT_EQ(acquiredFx(), 0);
    EXPECT_EQ(carsDestroyed, 2);
}

TEST_F(CarTest, AWreckWithoutAControllerGoesStraightToThePool) {
    auto pts = Chain({{0, 0, 0}, {0, 0, 50}}, false, false);
    Car* car = PlaceCar({0, 0, 0}, pts[1]);
    ASSERT_NE(car, nullptr);
    Steps(2);
    LogCapture log;
    car->GetHit(nullptr, 2);
    Seconds(5.2f);
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_EQ(log.Count("has no traffic controller"), 1);
}

}  // namespace
}  // namespace PopulationTest
