// A world where everything sleeps skips its walk over bodies and colliders; whatever game code
// changes in the meantime (a move, a layer, a queued MovePosition, a body waking) must still
// reach Bullet on the next step.
#include "PhysicsTestSupport.h"

namespace PhysicsTest {
namespace {

class RestingWorldTest : public PhysicsFixture {
protected:
    // A floor and a ball left alone until the ball sleeps.
    Rigidbody* SettledBall() {
        Floor();
        Rigidbody* rb = Body(Ball("Ball", {0, 0.5f, 0}));
        for (int i = 0; i < 200 && !rb->IsSleeping(); ++i)
            Steps(1);
        EXPECT_TRUE(rb->IsSleeping());
        Steps(3);  // a few steps with nothing changed
        return rb;
    }
};

TEST_F(RestingWorldTest, ChangesMadeWhileEverythingSleepsReachTheQueries) {
    SettledBall();
    GameObject* wall = Box("Wall", {10, 1, 0}, {1, 2, 1});
    Steps(3);
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vec3::down, 10.0f));

    // Moved by hand: the wall is found at its new place only.
    wall->transform()->SetPosition({-10, 1, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 5, 0}, Vec3::down, &hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vec3::down, &hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");

    // A new layer: a mask on the old layer no longer sees it.
    wall->SetLayer(5);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({-10, 5, 0}, Vec3::down, &hit, 3.5f, 1 << 0));
    EXPECT_TRUE(Physics::Raycast({-10, 5, 0}, Vec3::down, &hit, 3.5f, 1 << 5));
}

TEST_F(RestingWorldTest, AQueuedMoveOnAKinematicBodyIsAppliedWithoutAnyTransformChange) {
    SettledBall();
    GameObject* lift = Box("Lift", {5, 0.5f, 0}, {1, 1, 1});
    Rigidbody* rb = Body(lift);
    rb->SetIsKinematic(true);
    Steps(5);
    rb->MovePosition({5, 3, 0});
    Steps(1);
    EXPECT_NEAR(lift->transform()->position().y, 3.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vec3::down, 10.0f));
}

TEST_F(RestingWorldTest, ARestingCarsTriggerStillMeetsWhatMovesIntoItAndFollowsItAfterwards) {
    Floor();
    GameObject* car = Box("Car", {0, 0.5f, 0}, {2, 1, 4});
    auto* trigger = car->AddComponent<BoxCollider>();
    trigger->SetSize({3, 2, 5});
    trigger->SetIsTrigger(true);
    auto* log = car->AddComponent<TriggerLog>();
    Rigidbody* carBody = Body(car, 50);
    for (int i = 0; i < 300 && !carBody->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(carBody->IsSleeping());
    Steps(5);
    const int entersBefore = log->Count('E');

    // A ball rolls into the resting car's trigger.
    GameObject* ball = Ball("Ball", {-6, 0.5f, 0});
    Rigidbody* ballBody = Body(ball);
    ballBody->SetVelocity({8, 0, 0});
    for (int i = 0; i < 50 && log->Count('E', ball->GetComponent<Collider>()) == 0; ++i)
        Steps(1);
    EXPECT_GT(log->Count('E', ball->GetComponent<Collider>()), 0);
    EXPECT_GE(log->Count('E'), entersBefore + 1);

    // The car is pushed elsewhere by hand; its trigger goes with it.
    ball->SetActive(false);
    Steps(2);
    car->transform()->SetPosition({20, 0.5f, 0});
    Steps(2);
    const auto hits =
        Physics::OverlapSphere({20, 0.5f, 0}, 0.5f, kAllLayers, QueryTriggerInteraction::Collide);
    bool triggerThere = false;
    for (Collider* c : hits)
        triggerThere = triggerThere || c == trigger;
    EXPECT_TRUE(triggerThere);
}

TEST_F(RestingWorldTest, APairAtRestStandsWithoutStaysAndResumesWhenABodyWakes) {
    // A ball asleep inside a static trigger zone on the floor.
    Floor();
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {3, 1, 3});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone->AddComponent<TriggerLog>();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    Rigidbody* rb = Body(ball);
    for (int i = 0; i < 300 && !rb->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(rb->IsSleeping());
    ASSERT_EQ(log->Count('E'), 1);
    const int staysAsleep = log->Count('S');
    Steps(20);
    EXPECT_EQ(log->Count('S'), staysAsleep);  // resting: no stay, and the pair stands
    EXPECT_EQ(log->Count('X'), 0);
    EXPECT_EQ(World().triggerPairCount(), 1);

    rb->WakeUp();
    Steps(3);
    EXPECT_GT(log->Count('S'), staysAsleep);
    EXPECT_EQ(log->Count('E'), 1);  // the same pair, not a new one

    // Asleep again, then the zone is carried away by hand: the exit still comes.
    for (int i = 0; i < 300 && !rb->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(rb->IsSleeping());
    Steps(5);
    ASSERT_EQ(log->Count('X'), 0);
    zone->transform()->SetPosition({10, 0.5f, 0});
    Steps(3);
    EXPECT_EQ(log->Count('X'), 1);
    EXPECT_EQ(World().triggerPairCount(), 0);

    // Back over the ball, and the ball knocked out of it: an enter, then an exit as it leaves.
    zone->transform()->SetPosition({0, 0.5f, 0});
    Steps(3);
    EXPECT_EQ(log->Count('E'), 2);
    rb->SetVelocity({20, 0, 0});
    Steps(30);
    EXPECT_EQ(log->Count('X'), 2);
    EXPECT_EQ(World().triggerPairCount(), 0);
}

}  // namespace
}  // namespace PhysicsTest
