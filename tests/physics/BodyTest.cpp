// Rigid bodies: resting, force modes, drag, kinematic pushing, teleports, constraints, time
// scale, and bodies added to and removed from static colliders at run time.
#include <cmath>
#include <vector>

#include "PhysicsTestSupport.h"

namespace PhysicsTest {
namespace {

// Steps(n) advances the simulation by n fixed steps of 0.02 s, so 50 steps make one second. The
// waits in these tests are chosen from that.
class BodyTest : public PhysicsFixture {};

struct RestCase {
    const char* name;
    int shape;  // 0 sphere, 1 box, 2 capsule
    bool meshFloor;
    // Equals the distance from the shape's centre to its lowest point: 0.5 for the sphere of
    // radius 0.5 and the unit box, 1.0 for the upright capsule of height 2.
    float restHeight;  // expected height of the object's origin
};

TEST_F(BodyTest, DroppedBodiesComeToRestOnTheFloor) {
    const RestCase cases[] = {
        {"sphere on box", 0, false, 0.5f},  {"box on box", 1, false, 0.5f},
        {"capsule on box", 2, false, 1.0f}, {"sphere on mesh", 0, true, 0.5f},
        {"box on mesh", 1, true, 0.5f},
    };
    float x = 0;
    std::vector<std::pair<const RestCase*, Rigidbody*>> bodies;
    // Placed 100 m away along z, where it spans z from 80 to 120, so the mesh cases do not land on
    // the box floor.
    GameObject* meshFloor = GameObject::Create("MeshFloor");
    meshFloor->transform()->SetPosition({0, 0, 100});
    // The index order makes the triangles face up. For 0, 2, 1 the edges are (40, 0, 40) and (40,
    // 0, 0), and their cross product is (0, 1600, 0).
    meshFloor->AddComponent<MeshCollider>()->SetMesh(
        {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});
    Floor();
    for (const RestCase& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetPosition({x, 3, c.meshFloor ? 100.0f : 0.0f});
        // Spacing of 3 m keeps the bodies from touching one another.
        x += 3;
        if (c.shape == 0)
            go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        if (c.shape == 1)
            go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        if (c.shape == 2)
            go->AddComponent<CapsuleCollider>();  // radius 0.5, height 2
        Rigidbody* rb = Body(go, 2.0f);
        rb->SetFreezeRotation(c.shape == 2);  // keep the capsule upright
        // Stores a pointer into cases, which has to outlive the vector; the loop therefore binds c
        // by reference and not to a copy.
        bodies.push_back({&c, rb});
    }
    // 4 s in all. The fall of 2.5 m from y = 3 to 0.5 takes about 0.7 s, and the rest is time to
    // settle.
    Steps(200);
    for (auto& [c, rb] : bodies) {
        SCOPED_TRACE(c->name);
        EXPECT_NEAR(rb->position().y, c->restHeight, 0.05f);
        EXPECT_LT(Magnitude(rb->velocity()), 0.05f);
    }
}

TEST_F(BodyTest, EachForceModeGivesItsVelocityChangeInOneStep) {
    // mass 2, one step of 0.02 s, push of 10 along x, no gravity.
    struct Case {
        ForceMode mode;
        // Speed along x after one step: 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10
        // for VelocityChange. The modes differ in whether the push is divided by the mass and
        // whether it is multiplied by the step time.
        float expected;
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    std::vector<Rigidbody*> rbs;
    float z = 0;
    for (const Case& c : cases) {
        // z grows before it is used, so the balls stand 5 m apart and cannot collide.
        Rigidbody* rb = Body(Ball("b", {0, 10, z += 5}), 2.0f);
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        rbs.push_back(rb);
    }
    Steps(1);
    // rbs was filled in the order of cases, so one index serves both.
    for (std::size_t i = 0; i < rbs.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].mode));
        EXPECT_NEAR(rbs[i]->velocity().x, cases[i].expected, 1e-4f);
        EXPECT_NEAR(rbs[i]->velocity().y, 0.0f, 1e-6f);
    }
    // A force acts for one step only.
    Steps(1);
    // Unchanged speeds also show that a new body has no drag unless it is given some.
    for (std::size_t i = 0; i < rbs.size(); ++i)
        EXPECT_NEAR(rbs[i]->velocity().x, cases[i].expected, 1e-4f);
}

TEST_F(BodyTest, GravityDragAndConstraintsShapeTheMotion) {
    Rigidbody* falling = Body(Ball("falling", {0, 50, 0}));
    Rigidbody* dragged = Body(Ball("dragged", {5, 50, 0}));
    dragged->SetUseGravity(false);
    dragged->SetDrag(1.0f);
    dragged->SetVelocity({10, 0, 0});
    Rigidbody* frozen = Body(Ball("frozen", {10, 50, 0}));
    frozen->SetUseGravity(false);
    frozen->SetConstraints(FreezePositionY | FreezeRotation);
    // Asks for 5 m/s up and 3 m/s along z. The frozen axis must swallow the first and leave the
    // second alone.
    frozen->AddForce({0, 5, 3}, ForceMode::VelocityChange);
    frozen->AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(falling->velocity().y, -9.81f * 0.02f, 1e-4f);
    // Drag takes the fraction drag times step time off the speed: 10 * (1 - 0.02) = 9.8.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * (1.0f - 1.0f * 0.02f), 1e-3f);
    EXPECT_NEAR(frozen->velocity().y, 0.0f, 1e-6f);
    EXPECT_NEAR(frozen->velocity().z, 3.0f, 1e-4f);
    EXPECT_NEAR(Magnitude(frozen->angularVelocity()), 0.0f, 1e-6f);
    Steps(49);  // one second in all
    // Bullet updates the velocity before the position, so 50 steps fall about 5.0 m and not the
    // exact 4.9 m; the tolerance covers the difference.
    EXPECT_NEAR(falling->position().y, 50.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(frozen->position().y, 50.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Floor();
    GameObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 2});
    Rigidbody* kin = Body(pusher);
    kin->SetIsKinematic(true);
    Rigidbody* crate = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1}));
    Steps(10);
    // Confirms that the crate stands still before the push. The pusher's face is at x = -2.5 and
    // the crate's at -0.5, which leaves a gap of 2 m.
    ASSERT_NEAR(crate->position().x, 0.0f, 0.01f);
    for (int i = 0; i < 100; ++i) {  // 2 m/s for 2 s
        // 0.04 m per step of 0.02 s is 2 m/s. Moving before each step, in small amounts, makes it
        // a steady push and not one jump; 100 of them lead from x = -3 to 1.
        pusher->transform()->SetPosition(pusher->transform()->position() + Vector3(0.04f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f,
                1e-4f);  // the kinematic body is not pushed back
    // The pusher's face ends at 1.5 and the crate's centre is 0.5 beyond it, at 2.0, less 0.1 of
    // slack.
    EXPECT_GT(crate->position().x, 1.0f + 0.5f + 0.5f - 0.1f);  // ahead of the pusher's face
    // The crate must have gained speed, not merely been moved out of the overlap.
    EXPECT_GT(crate->velocity().x, 0.5f);

    // A jump of a kinematic body (a pooled car put somewhere else) places it without flinging
    // what it lands on: only the overlap is resolved.
    Rigidbody* ball = Body(Ball("Ball", {50, 0.5f, 0}));
    Steps(20);
    // The pusher's face lands at 49.7 and the ball reaches back to 49.5, so they overlap by 0.2 m.
    // Taken as motion, the jump of 48.2 m in one step would be 2410 m/s, far above the limit
    // checked below.
    pusher->transform()->SetPosition({49.2f, 1, 0});
    Steps(1);
    EXPECT_LT(Magnitude(ball->velocity()), 15.0f);
}

TEST_F(BodyTest, TeleportKeepsVelocityAndMoveCallsPlaceTheBody) {
    Rigidbody* rb = Body(Ball("b", {0, 10, 0}));
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    // Writing the transform of a dynamic body moves it at once; the next step then adds 1 m/s *
    // 0.02 s, giving 100.02.
    rb->transform()->SetPosition({100, 10, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 100.0f + 0.02f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);

    rb->MoveRotation(AngleAxis(90, Vec3::up));
    rb->MovePosition({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().y, 20.0f, 1e-3f);
    // A quarter turn about the up axis takes forward from +z to +x.
    EXPECT_NEAR(glm::dot(rb->transform()->forward(), Vector3(1, 0, 0)), 1.0f, 1e-3f);
}

TEST_F(BodyTest, TimeScaleZeroFreezesTheWorld) {
    Rigidbody* rb = Body(Ball("b", {0, 10, 0}));
    // The body has to be falling already, so that a held velocity can be told from a zero one.
    Steps(5);
    const Vector3 pos = rb->position();
    const Vector3 vel = rb->velocity();
    const long steps = World().stepCount();
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 100; ++i)
        runtime->Tick(1.0f / 60.0f);
    EXPECT_EQ(World().stepCount(), steps);
    // Compared exactly, since no step may touch the body while the scale is zero.
    EXPECT_EQ(rb->position(), pos);
    EXPECT_EQ(rb->velocity(), vel);
    Time::SetTimeScale(1.0f);
    Steps(1);
    EXPECT_LT(rb->position().y, pos.y);
}

TEST_F(BodyTest, AddingAndRemovingARigidbodyTurnsAStaticColliderDynamicAndBack) {
    Floor();
    GameObject* prop = Box("Prop", {0, 3, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_NEAR(prop->transform()->position().y, 3.0f, 1e-6f);  // static: does not fall
    EXPECT_EQ(prop->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    Rigidbody* rb = Body(prop, 50.0f);
    // 100 / 50 gives 2 m/s along z. During the fall of about 0.7 s the prop drifts some 1.4 m,
    // well past the 0.5 expected below.
    rb->AddForce({0, 0, 100}, ForceMode::Impulse);
    EXPECT_EQ(prop->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    Steps(100);
    const Vector3 rest = prop->transform()->position();
    EXPECT_NEAR(rest.y, 0.5f, 0.05f);
    EXPECT_GT(rest.z, 0.5f);

    Object::Destroy(rb);
    // Gives the removal a step to take effect before the collider is checked.
    Steps(1);
    EXPECT_EQ(prop->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // Static again where it came to rest: a body dropped on it lands on top.
    Rigidbody* ball = Body(Ball("ball", rest + Vector3(0, 3, 0)));
    Steps(150);
    // Half the prop's height plus the ball's radius above the prop's centre.
    EXPECT_NEAR(ball->position().y, rest.y + 0.5f + 0.5f, 0.06f);
    // The tight tolerance shows that the landing ball does not push the prop, as it would a
    // dynamic body.
    EXPECT_NEAR(prop->transform()->position().z, rest.z, 1e-5f);

    // Switching kinematic on and off (as pooled cars do) keeps it in the world.
    Rigidbody* again = Body(prop, 50.0f);
    again->SetIsKinematic(true);
    Steps(1);
    // Moved while kinematic. After the switch back it must fall straight down at x = 10 and keep
    // no speed from the jump.
    prop->transform()->SetPosition({10, 3, 0});
    Steps(1);
    again->SetIsKinematic(false);
    Steps(100);
    EXPECT_NEAR(prop->transform()->position().x, 10.0f, 0.05f);
    EXPECT_NEAR(prop->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, SleepingBodiesWakeWhenTheirSupportGoesAway) {
    GameObject* floor = Floor();
    GameObject* shelf = Box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
    Rigidbody* ball = Body(Ball("Ball", {0, 3, 0}));
    Rigidbody* crate = Body(Box("Crate", {5, 1, 0}, {1, 1, 1}));
    Steps(300);
    // Both bodies must really be asleep, or the checks that follow would say nothing about waking.
    ASSERT_TRUE(ball->IsSleeping());
    ASSERT_TRUE(crate->IsSleeping());
    shelf->SetActive(false);  // the ball drops to the floor
    Steps(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    Object::Destroy(floor);  // everything falls
    // One second of free fall covers about 4.9 m, so both bodies pass well below -2.
    Steps(50);
    EXPECT_LT(ball->position().y, -2.0f);
    EXPECT_LT(crate->position().y, -2.0f);
}

TEST_F(BodyTest, ChildCollidersFormOneBodyAndHitsNameTheChild) {
    Floor();
    GameObject* root = GameObject::Create("Cart");
    root->transform()->SetPosition({0, 2, 0});
    GameObject* left = Box("Left", {0, 0, 0}, {1, 1, 1});
    left->transform()->SetParent(root->transform(), false);
    left->transform()->SetLocalPosition({-1, 0, 0});
    GameObject* right = Box("Right", {0, 0, 0}, {1, 1, 1});
    right->transform()->SetParent(root->transform(), false);
    right->transform()->SetLocalPosition({1, 0, 0});
    // Added to the root, which has no collider of its own; the two child boxes give the body its
    // shape.
    Rigidbody* rb = Body(root, 4.0f);
    Steps(100);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, Vec3::down, &hit));
    // The collider names the child that was struck, while the rigidbody and the transform are
    // those of the root.
    EXPECT_EQ(hit.collider, right->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), root->transform());
    ASSERT_TRUE(Physics::Raycast({-1, 5, 0}, Vec3::down, &hit));
    EXPECT_EQ(hit.collider, left->GetComponent<BoxCollider>());
    // Removing one child collider leaves a body made of the other.
    Object::Destroy(right);
    Steps(1);
    // From y = 5 a ray of 4.6 m ends at 0.4: deep enough to hit a box whose top is at 1, too short
    // to reach the floor and mistake it for one.
    EXPECT_FALSE(Physics::Raycast({1, 5, 0}, Vec3::down, &hit, 4.6f));
    EXPECT_TRUE(Physics::Raycast({-1, 5, 0}, Vec3::down, &hit, 4.6f));
}

TEST_F(BodyTest, MoreContactsThanTheCollisionPoolsHoldAllStillCollide) {
    // Past the pools Bullet takes manifolds and pair algorithms from the heap: a floor
    // covered with more resting boxes than the pools hold keeps every one of them up.
    Floor();
    constexpr int kSide = 36;
    // 36 * 36 = 1296 boxes. If the pools grow past that, the build stops here and kSide has to be
    // raised.
    static_assert(kSide * kSide > PhysicsWorld::kManifoldPoolSize &&
                  kSide * kSide > PhysicsWorld::kAlgorithmPoolSize);
    std::vector<Transform*> boxes;
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z) {
            // Centres are 1 m apart and boxes 0.8 m wide, so they touch the floor but not each
            // other. They start 0.05 m above their resting height of 0.4.
            const Vector3 at{static_cast<float>(x) - 17.5f, 0.45f, static_cast<float>(z) - 17.5f};
            GameObject* box = Box("Crate", at, {0.8f, 0.8f, 0.8f});
            Body(box);
            boxes.push_back(box->transform());
        }
    Steps(40);
    // Proves that the pools were really exceeded, without which the next check would show little.
    EXPECT_GT(World().contactManifoldCount(), PhysicsWorld::kManifoldPoolSize);
    // Counting gives one failure in place of up to 1296.
    int fallen = 0;
    for (const Transform* t : boxes)
        if (std::abs(t->position().y - 0.4f) > 0.05f)
            ++fallen;
    EXPECT_EQ(fallen, 0);
}

}  // namespace
}  // namespace PhysicsTest
