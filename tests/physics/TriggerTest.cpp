// Trigger enter / stay / exit: once per pair, to both objects, with the other collider, and an
// exit when an object inside is deactivated or destroyed.
#include "PhysicsTestSupport.h"

namespace PhysicsTest {
namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // A static trigger box at the origin and a gravity-free ball with a rigid body.
    void SetUpZone(const Vector3& ballPos, const Vector3& ballVelocity) {
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        zoneCollider = zone->GetComponent<BoxCollider>();
        zoneCollider->SetIsTrigger(true);
        zoneLog = zone->AddComponent<TriggerLog>();
        ball = Ball("Ball", ballPos, 0.25f);
        ballCollider = ball->GetComponent<SphereCollider>();
        ballLog = ball->AddComponent<TriggerLog>();
        rb = Body(ball);
        rb->SetUseGravity(false);
        rb->SetVelocity(ballVelocity);
    }
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    BoxCollider* zoneCollider = nullptr;
    SphereCollider* ballCollider = nullptr;
    TriggerLog* zoneLog = nullptr;
    TriggerLog* ballLog = nullptr;
    Rigidbody* rb = nullptr;
};

TEST_F(TriggerTest, BodyPassingThroughGetsOneEnterAndOneExitOnBothSides) {
    SetUpZone({-4, 0, 0}, {5, 0, 0});
    Steps(100);  // 10 m: through the 2 m box and out
    EXPECT_GT(ball->transform()->position().x, 4.0f);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);  // a trigger does not push
    for (TriggerLog* log : {zoneLog, ballLog}) {
        EXPECT_EQ(log->Count('E'), 1);
        EXPECT_EQ(log->Count('X'), 1);
        EXPECT_GE(log->Count('S'), 10);  // 2.5 m inside at 0.1 m a step
    }
    EXPECT_EQ(zoneLog->Count('E', ballCollider), 1);
    EXPECT_EQ(ballLog->Count('E', zoneCollider), 1);
    // Order on one side: enter, stays, exit.
    ASSERT_FALSE(zoneLog->entries.empty());
    EXPECT_EQ(zoneLog->entries.front().kind, 'E');
    EXPECT_EQ(zoneLog->entries.back().kind, 'X');
    EXPECT_EQ(World().triggerPairCount(), 0);
}

TEST_F(TriggerTest, DeactivatingOrDestroyingAnObjectInsideDeliversItsExit) {
    SetUpZone({0, 0, 0}, {0, 0, 0});
    Steps(3);
    ASSERT_EQ(zoneLog->Count('E'), 1);
    ball->SetActive(false);
    EXPECT_EQ(zoneLog->Count('X', ballCollider), 1);  // at once, with the collider that left
    Steps(5);
    EXPECT_EQ(zoneLog->Count('X'), 1);
    EXPECT_EQ(ballLog->Count('X'), 0);  // the inactive object hears nothing

    ball->SetActive(true);
    Steps(2);
    EXPECT_EQ(zoneLog->Count('E'), 2);

    Object::Destroy(ball);
    Steps(1);  // destruction takes effect at the end of the frame
    EXPECT_EQ(zoneLog->Count('X'), 2);
    Steps(3);
    EXPECT_EQ(zoneLog->Count('X'), 2);
    EXPECT_EQ(World().triggerPairCount(), 0);
}

TEST_F(TriggerTest, DeactivatingTheTriggerTellsTheObjectsInside) {
    SetUpZone({0, 0, 0}, {0, 0, 0});
    Steps(2);
    ASSERT_EQ(ballLog->Count('E'), 1);
    zone->SetActive(false);
    EXPECT_EQ(ballLog->Count('X', zoneCollider), 1);
    // Disabling only the collider works the same way.
    zone->SetActive(true);
    Steps(2);
    ASSERT_EQ(ballLog->Count('E'), 2);
    zoneCollider->SetEnabled(false);
    EXPECT_EQ(ballLog->Count('X'), 2);
    Steps(2);
    EXPECT_EQ(ballLog->Count('E'), 2);
}

// Destroys whatever enters, as pickups and rockets do.
class Eater final : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        ++eaten;
        Object::Destroy(other.gameObject());
        other.gameObject()->SetActive(false);
    }
    int eaten = 0;
};

TEST_F(TriggerTest, CallbacksMayDeactivateWhatTheyTouch) {
    Floor();
    GameObject* pad = Box("Pad", {0, 0.5f, 0}, {6, 1, 6});
    pad->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* eater = pad->AddComponent<Eater>();
    std::vector<TriggerLog*> logs;
    for (int i = 0; i < 5; ++i) {
        GameObject* b =
            Ball("Coin" + std::to_string(i), {static_cast<float>(i) - 2.0f, 2, 0}, 0.3f);
        Body(b);
        logs.push_back(b->AddComponent<TriggerLog>());
    }
    Steps(60);
    EXPECT_EQ(eater->eaten, 5);
    EXPECT_EQ(World().triggerPairCount(), 0);
    EXPECT_EQ(World().bodyCount(), 0);
}

TEST_F(TriggerTest, KinematicAndChildTriggersReportAgainstStaticColliders) {
    // A trigger on a child of a kinematic body (a melee zone) touching a static wall.
    Box("Wall", {3, 0, 0}, {1, 4, 4});
    GameObject* unit = GameObject::Create("Unit");
    Rigidbody* unitBody = Body(unit);
    unitBody->SetIsKinematic(true);
    GameObject* zoneObj = Box("Zone", {0, 0, 0}, {1, 1, 1});
    zoneObj->transform()->SetParent(unit->transform(), false);
    zoneObj->transform()->SetLocalPosition({1, 0, 0});
    zoneObj->GetComponent<BoxCollider>()->SetIsTrigger(true);
    TriggerLog* unitLog = unit->AddComponent<TriggerLog>();
    TriggerLog* zoneLogChild = zoneObj->AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_EQ(zoneLogChild->Count('E'), 0);
    unit->transform()->SetPosition({1.2f, 0, 0});  // zone now spans 1.7..2.7, wall 2.5..3.5
    Steps(2);
    EXPECT_EQ(zoneLogChild->Count('E'), 1);
    EXPECT_EQ(unitLog->Count('E'), 1);  // the body's object hears its child's trigger too
    EXPECT_EQ(unitLog->entries.front().other->gameObject()->name(), "Wall");
}

TEST_F(TriggerTest, ChildTriggerFollowsTheBodyItIsMovedUnderAndStaysWhenThatBodyGoes) {
    Box("Wall", {3, 0, 0}, {1, 4, 4});
    GameObject* first = GameObject::Create("First");
    Body(first)->SetIsKinematic(true);
    GameObject* second = GameObject::Create("Second");
    Body(second)->SetIsKinematic(true);
    second->transform()->SetPosition({-10, 0, 0});
    GameObject* zoneObj = Box("Zone", {0, 0, 0}, {1, 1, 1});
    zoneObj->transform()->SetParent(first->transform(), false);
    zoneObj->GetComponent<BoxCollider>()->SetIsTrigger(true);
    TriggerLog* firstLog = first->AddComponent<TriggerLog>();
    TriggerLog* secondLog = second->AddComponent<TriggerLog>();
    TriggerLog* carried = zoneObj->AddComponent<TriggerLog>();
    Steps(2);

    // Moved under the second body, which then carries it into the wall.
    zoneObj->transform()->SetParent(second->transform(), false);
    zoneObj->transform()->SetLocalPosition({1, 0, 0});
    Steps(2);
    EXPECT_EQ(carried->Count('E'), 0);
    for (int i = 0; i < 2; ++i) {
        second->transform()->SetPosition({-10.0f + 5.6f * static_cast<float>(i + 1), 0, 0});
        Steps(2);
    }
    EXPECT_EQ(carried->Count('E'), 1);  // at 1.7..2.7 against the wall's 2.5..3.5
    EXPECT_EQ(secondLog->Count('E'), 1);
    EXPECT_EQ(firstLog->Count('E'), 0);

    // The body removed: the zone still moves with its parent's transform and leaves.
    Object::Destroy(second->GetComponent<Rigidbody>());
    Steps(2);
    second->transform()->SetPosition({-10, 0, 0});
    Steps(2);
    EXPECT_EQ(carried->Count('X'), 1);
}

}  // namespace
}  // namespace PhysicsTest
