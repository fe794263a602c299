// Raycasts, sphere overlaps and sphere sweeps: layer masks, the trigger flag, one hit per
// collider, and sweeps that start inside colliders.
#include "PhysicsTestSupport.h"

namespace PhysicsTest {
namespace {

// These are layer indices: SetLayer takes them as they are, while query masks need them shifted,
// as in 1 << 8 = 256 for the ground.
constexpr int kGround = 8, kWall = 9, kZone = 10;

class QueryTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The distances below follow from these boxes. The ground's top is at y = 0 and reaches 10
        // m each way in x and z; the wall spans x 4.5..5.5 and y 0..2; the zone spans x -1..1 and
        // y 1..3.
        ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, kGround)->GetComponent<BoxCollider>();
        wall = Box("Wall", {5, 1, 0}, {1, 2, 4}, kWall)->GetComponent<BoxCollider>();
        zone = Box("Zone", {0, 2, 0}, {2, 2, 2}, kZone)->GetComponent<BoxCollider>();
        zone->SetIsTrigger(true);
    }
    BoxCollider* ground = nullptr;
    BoxCollider* wall = nullptr;
    BoxCollider* zone = nullptr;
};

TEST_F(QueryTest, RaycastRespectsMasksAndTheTriggerFlag) {
    RaycastHit hit;
    // Straight down through the trigger zone onto the ground.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, &hit, 100, kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, &hit, 100, kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    // The zone's top is at y = 3, so the ray from y = 10 travels 7.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);

    // The next raycast passes no trigger argument, so this global setting decides and the zone is
    // skipped. It must be turned back on before the mask checks, because the zone-only raycast
    // below relies on it too.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, &hit, 100, kAllLayers));
    EXPECT_EQ(hit.collider, ground);
    Physics::SetQueriesHitTriggers(true);

    // Masks: the zone's layer alone, no ground layer, distance limit.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, &hit, 100, 1 << kZone));
    EXPECT_EQ(hit.collider, zone);
    // With ground and zone masked out only the wall's layer is left in the scene, and the ray at x
    // = 0 passes well clear of its near face at x = 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down, 100, ~(1 << kGround | 1 << kZone)));
    // The ground lies exactly 10 from the origin, so limits of 9.9 and 10.1 fall on either side of
    // it.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down, 9.9f, 1 << kGround));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, 10.1f, 1 << kGround));
    // Sideways into the wall; a zero direction or NaN origin finds nothing.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec3::right, &hit, 100, 1 << kWall));
    EXPECT_EQ(hit.collider, wall);
    // The near face is at 5 - 0.5 = 4.5, and its normal points back along the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::zero, &hit));
    // The capture has to exist before the NaN query, since the message is logged during that call.
    LogCapture logs;
    EXPECT_FALSE(Physics::Raycast({NAN, 10, 0}, Vec3::down, &hit));
    EXPECT_TRUE(logs.Contains("non-finite"));
}

TEST_F(QueryTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    // The slab's top is at -2.5, directly under the ground, so the ray meets surfaces at distances
    // 7, 10 and 12.5.
    Box("Slab", {0, -3, 0}, {20, 1, 20}, kGround);
    auto hits = Physics::RaycastAll({0, 10, 0}, Vec3::down, 100, kAllLayers,
                                    QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, zone);
    EXPECT_EQ(hits[1].collider, ground);
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "Slab");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // The slab shares the ground's layer, so this mask drops only the zone.
    hits = Physics::RaycastAll({0, 10, 0}, Vec3::down, 100, 1 << kGround,
                               QueryTriggerInteraction::Collide);
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(QueryTest, OverlapAndCheckSphereRespectMasksAndTheTriggerFlag) {
    // A sphere at the zone's edge touching the ground as well.
    const Vector3 p(0, 0.6f, 0);
    auto all = Physics::OverlapSphere(p, 0.7f, kAllLayers, QueryTriggerInteraction::Collide);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_NE(std::find(all.begin(), all.end(), zone), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), ground), all.end());
    auto solid = Physics::OverlapSphere(p, 0.7f, kAllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0], ground);
    EXPECT_TRUE(Physics::OverlapSphere(p, 0.7f, 1 << kWall).empty());
    // Just clear of the ground (surface at 0).
    EXPECT_FALSE(Physics::CheckSphere({0, 0.2f, -9}, 0.15f, 1 << kGround));
    // The sphere's lowest point is now 0.1 - 0.15 = -0.05, just under the surface; from 0.2 it was
    // 0.05 above. z = -9 is still over the ground but far from the zone and wall.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.1f, -9}, 0.15f, 1 << kGround));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.1f, -9}, 0.15f, 1 << kWall));
    // Inside the zone, not touching its faces.
    EXPECT_TRUE(
        Physics::CheckSphere({0, 2, 0}, 0.2f, 1 << kZone, QueryTriggerInteraction::Collide));
    EXPECT_FALSE(
        Physics::CheckSphere({0, 2, 0}, 0.2f, 1 << kZone, QueryTriggerInteraction::Ignore));
}

TEST_F(QueryTest, SphereSweepIncludesWhatItStartsInsideAndRespectsMasks) {
    // Start inside the zone and touching the ground, sweep towards the wall.
    const Vector3 origin(0, 0.9f, 0);
    auto hits = Physics::SphereCastAll(origin, 1.0f, Vec3::right, 10, kAllLayers,
                                       QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    int atStart = 0;
    // A collider overlapped at the start has no real contact point, so the hit carries distance 0,
    // the sweep's origin and a normal opposite to the direction. The two may come in either order,
    // so they are counted rather than indexed.
    for (const RaycastHit& h : hits)
        if (h.collider == zone || h.collider == ground) {
            ++atStart;
            EXPECT_EQ(h.distance, 0.0f);
            EXPECT_EQ(h.point, origin);
            EXPECT_NEAR(h.normal.x, -1.0f, 1e-6f);
        }
    EXPECT_EQ(atStart, 2);
    EXPECT_EQ(hits.back().collider, wall);
    // The distance is that of the sphere's centre: it stops one radius short of the face at 4.5,
    // having moved 3.5, while the contact point lies on the face itself.
    EXPECT_NEAR(hits.back().distance, 4.5f - 1.0f, 0.02f);
    EXPECT_NEAR(hits.back().point.x, 4.5f, 0.02f);

    hits = Physics::SphereCastAll(origin, 1.0f, Vec3::right, 10, kAllLayers,
                                  QueryTriggerInteraction::Ignore);
    EXPECT_EQ(hits.size(), 2u);
    hits = Physics::SphereCastAll(origin, 1.0f, Vec3::right, 10, 1 << kWall);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, wall);
    // The sphere's front gets to 0 + 2 + 1 = 3, short of 4.5.
    hits = Physics::SphereCastAll(origin, 1.0f, Vec3::right, 2, 1 << kWall);
    EXPECT_TRUE(hits.empty());  // too short to reach the wall
    // Zero distance: only what it starts in.
    hits = Physics::SphereCastAll(origin, 1.0f, Vec3::right, 0, kAllLayers,
                                  QueryTriggerInteraction::Collide);
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(QueryTest, QueriesSeeBodiesAndLayerChanges) {
    GameObject* crate = Box("Crate", {-5, 3, 0}, {1, 1, 1}, 0);
    Body(crate);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, Vec3::down, &hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    // Two seconds let the crate fall the 2.5 m between its underside and the ground. Its top then
    // stands at y = 1, the height the ray should report.
    Steps(100);
    ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, Vec3::down, &hit, 100, 1 << 0));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);  // landed on the ground
    crate->SetLayer(kWall);
    // The step comes before the queries so that the world can take up the new layer; the old mask
    // must then miss the crate and the new one find it.
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({-5, 10, 0}, Vec3::down, &hit, 100, 1 << 0));
    EXPECT_TRUE(Physics::Raycast({-5, 10, 0}, Vec3::down, &hit, 100, 1 << kWall));
}

}  // namespace
}  // namespace PhysicsTest
