// Pedestrians and street enemies on the navigation mesh: the once-only first-frame set-up
// against the per-placement one, pursuit and strike ranges (in 3D), the strike cooldown, the
// kill reported once by name, the patrol at points without neighbours.
#include "PopulationFixture.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/Foundation/Utils/Timer.h"
#include "game/Game/Population/Enemy.h"
#include "game/Game/Population/Human.h"

namespace PopulationTest {
namespace {

using State = StreetFighter::State;

class WalkerTest : public PopulationFixture {
protected:
    void SetUp() override {
        PopulationFixture::SetUp();
        BuildNavMesh();
        walk = Chain({{-20, 0, 0}, {-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}, true, true);
        traffic = MakeController(walk, {});
        Steps(1);  // the pool starts
    }
    template <class T>
    T* Place(const char* poolName, const Vector3& at, Quorvale::Utils::Point* target) {
        T* w = Acquire<T>(poolName, at);
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        if (auto* agent = w->template GetComponent<NavMeshAgent>())
            agent->Warp(at);
        w->controller = traffic;
        w->target = target;
        return w;
    }
    // Times (game seconds since `from`) at which the player's health dropped.
    std::vector<float> StrikeTimes(float seconds) {
        std::vector<float> out;
        float last = playerStats->Health();
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Steps(1);
            if (playerStats->Health() < last)
                out.push_back(static_cast<float>(i + 1) * kStep);
            last = playerStats->Health();
        }
        return out;
    }
    std::vector<Quorvale::Utils::Point*> walk;
    TrafficController* traffic = nullptr;
};

TEST_F(WalkerTest, EnemyTakesThePlayerOnItsFirstPlacementOnlyAndEveryPlacementStartsAfresh) {
    MakePlayer({6, 0.4f, 6});  // within pursuit (11), out of strike range
    Enemy* e = Place<Enemy>(Pop::kThug, {0, 0, 0}, walk[2]);
    ASSERT_NE(e, nullptr);
    Steps(2);
    EXPECT_EQ(e->Target(), static_cast<IDamagable*>(player));
    EXPECT_EQ(e->CurrentState(), State::Pursue);
    auto* timer = e->GetComponent<Quorvale::Utils::Timer>();
    EXPECT_FALSE(timer->Ready());  // the first strike waits 2 s
    e->GetHit(nullptr, 5);
    EXPECT_FLOAT_EQ(e->CurrentHealth(), Pop::kThugTuning.health - 5);
    player->transform()->SetPosition({0, 0.4f, 80});  // out of reach: no strike resets the timer
    Seconds(2.5f);

    // Later placements: no target, full health, a fresh walking direction; the once-only
    // set-up (the strike timer's first cooldown among it) is not run again.
    std::set<Enemy::MoveDirection> directions;
    for (int i = 0; i < 12; ++i) {
        traffic->ReturnInPull(e);
        Enemy* again = Place<Enemy>(Pop::kThug, {-10, 0, 0}, walk[1]);
        ASSERT_EQ(again, e);
        EXPECT_EQ(again->Target(), nullptr);
        EXPECT_FLOAT_EQ(again->CurrentHealth(), Pop::kThugTuning.health);
        EXPECT_TRUE(timer->Ready());
        directions.insert(again->Direction());
        Steps(1);
        EXPECT_EQ(again->CurrentState(), State::Move);
    }
    EXPECT_EQ(directions.size(), 2u);
}

TEST_F(WalkerTest, EnemyPursuesInRangeStrikesWhenCloseAtMostEveryTwoSeconds) {
    MakePlayer({0, 0.4f, 10});
    Enemy* e = Place<Enemy>(Pop::kThug, {0, 0, 0}, walk[2]);
    ASSERT_NE(e, nullptr);
    const float full = playerStats->Health();
    // It runs at the player (twice its walking speed) and strikes it.
    const std::vector<float> strikes = StrikeTimes(9);
    ASSERT_GE(strikes.size(), 3u);
    EXPECT_GE(strikes[0], 2.0f - kStep);  // none within 2 s of its first frame
    for (std::size_t i = 1; i < strikes.size(); ++i)
        EXPECT_GE(strikes[i] - strikes[i - 1], 2.0f - kStep);
    EXPECT_FLOAT_EQ(playerStats->Health(),
                    full - Pop::kThugTuning.damage * static_cast<float>(strikes.size()));
    EXPECT_EQ(e->GetComponent<NavMeshAgent>()->speed(), 2 * Pop::kThugTuning.speed);

    // Out of its pursuit range it goes back to patrolling.
    player->transform()->SetPosition({0, 0.4f, 60});
    Steps(3);
    EXPECT_EQ(e->CurrentState(), State::Move);
    EXPECT_EQ(e->GetComponent<NavMeshAgent>()->speed(), Pop::kThugTuning.speed);
}

TEST_F(WalkerTest, RangesAreMeasuredInThreeDimensions) {
    // On a roof right above the enemy: close on the map, far in space.
    MakePlayer({0.5f, 20, 0});
    player->GetComponent<Rigidbody>()->SetUseGravity(false);
    Enemy* e = Place<Enemy>(Pop::kThug, {0, 0, 0}, walk[2]);
    ASSERT_NE(e, nullptr);
    Seconds(3);
    EXPECT_EQ(e->CurrentState(), State::Move);
    EXPECT_FLOAT_EQ(playerStats->Health(), playerStats->MaxHealth());
}

TEST_F(WalkerTest, PedestrianIgnoresThePlayerUntilHitThenFightsWhoeverHitItFirst) {
    MakePlayer({1, 0.4f, 1});
    Human* h = Place<Human>(Pop::kPedestrianA, {0, 0, 0}, walk[2]);
    ASSERT_NE(h, nullptr);
    Seconds(3);
    EXPECT_EQ(h->Target(), nullptr);
    EXPECT_EQ(h->CurrentState(), State::Move);
    EXPECT_FLOAT_EQ(playerStats->Health(), playerStats->MaxHealth());

    // Hit by a rocket first: the rocket is its target, not the player who fired it.
    GameObject* rocketGo = GameObject::Create("Rocket");
    rocketGo->transform()->SetPosition(h->transform()->position() + Vector3(0, 0, 1));
    auto* rocket = rocketGo->AddComponent<HitLog>();
    h->GetHit(rocket, 1);
    EXPECT_EQ(h->Target(), static_cast<IDamagable*>(rocket));
    h->GetHit(player, 1);
    EXPECT_EQ(h->Target(), static_cast<IDamagable*>(rocket));
    ASSERT_TRUE(StepUntil([&] { return rocket->hits > 0; }, 3));
    EXPECT_FLOAT_EQ(rocket->taken, Pop::kPedestrianTuning.damage);
    EXPECT_EQ(rocket->lastDamager, static_cast<IDamagable*>(h));
}

TEST_F(WalkerTest, AKillScoresFifteenReportsTheNameOnceAndTheBodyGoesBackAfterFiveSeconds) {
    MakePlayer({30, 0.4f, 30});
    hub->scoresMultilplier = 2;
    // Placed by the spawner so that it is listed.
    traffic->movingObjectNames = {Pop::kPedestrianB};
    traffic->maxObjectCount = 1;
    Human* h = Place<Human>(Pop::kPedestrianB, {0, 0, 0}, walk[2]);
    ASSERT_NE(h, nullptr);
    Steps(2);
    h->GetHit(player, 15);
    EXPECT_FALSE(h->IsDead());
    EXPECT_TRUE(scores.empty());
    h->GetHit(player, 15);
    EXPECT_TRUE(h->IsDead());
    EXPECT_EQ(h->CurrentState(), State::Death);
    EXPECT_EQ(scores, std::vector<int>{30});
    EXPECT_EQ(kills, std::vector<std::string>{Pop::kPedestrianB});
    for (int i = 0; i < 5; ++i)
        h->GetHit(player, 15);
    Seconds(4.8f);
    EXPECT_EQ(kills.size(), 1u);
    EXPECT_EQ(scores.size(), 1u);
    EXPECT_TRUE(h->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(playerStats->Health(), playerStats->MaxHealth());  // the dead do not strike
    Seconds(0.4f);
    EXPECT_FALSE(h->gameObject()->activeSelf());
}

TEST_F(WalkerTest, PatrolTurnsBackAtADeadEndAndWaitsAtALonePoint) {
    MakePlayer({40, 0.4f, 40});
    auto line = Chain({{0, 0, 10}, {8, 0, 10}}, false, true);  // two points, no loop
    Human* h = Place<Human>(Pop::kPedestrianC, {0, 0, 10}, line[0]);
    ASSERT_NE(h, nullptr);
    // Walking either way it reaches the end and comes back: it visits both points.
    bool sawFar = false, sawNear = false;
    for (int i = 0; i < static_cast<int>(20 / kStep); ++i) {
        Steps(1);
        const float x = h->transform()->position().x;
        sawFar = sawFar || x > 7.3f;  // at the end point itself, not 4 m short of it
        sawNear = sawNear || (sawFar && x < 0.7f);
    }
    EXPECT_TRUE(sawFar);
    EXPECT_TRUE(sawNear);

    auto lone = Chain({{-8, 0, -8}}, false, false);
    LogCapture log;
    Human* w = Place<Human>(Pop::kPedestrianA, {-8, 0, -8}, lone[0]);
    ASSERT_NE(w, nullptr);
    Seconds(3);
    EXPECT_LT(glm::distance(w->transform()->position(), Vector3(-8, 0, -8)), 0.6f);
    EXPECT_EQ(log.Count("has no neighbour"), 1);
}

}  // namespace
}  // namespace PopulationTest
