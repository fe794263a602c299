// The traffic spawner: one object per interval up to its limit, the blocked start point, the
// recall of far objects one per interval in list order, placement on the nearest point with
// its target, and intervals that place nothing (unknown pool, empty list, exhausted pool).
#include "PopulationFixture.h"
#include "game/Game/Population/Car.h"

namespace PopulationTest {
namespace {

class TrafficTest : public PopulationFixture {
protected:
    void SetUp() override {
        PopulationFixture::SetUp();
        MakePlayer({0, 0.4f, 0});
        // A straight lane beside the player.
        points = Chain({{10, 0, -20}, {10, 0, 0}, {10, 0, 20}, {10, 0, 40}}, true, false);
    }
    std::vector<Quorvale::Utils::Point*> points;
};

TEST_F(TrafficTest, SpawnsOnePerIntervalUpToTheLimitOnTheNearestPointWithItsTarget) {
    TrafficController* t = MakeController(points, {Pop::kTaxi}, 1.0f);
    t->maxObjectCount = 3;
    std::vector<Vector3> seenAt;
    t->Spawned.Subscribe(this, [&](MovingObject* o) {
        seenAt.push_back(o->transform()->position());
        EXPECT_FALSE(o->controller);  // listeners see it before it is placed
    });
    Seconds(0.9f);
    EXPECT_EQ(t->SpawnedObjects().size(), 0u);
    ASSERT_TRUE(StepUntil([&] { return !t->SpawnedObjects().empty(); }, 0.2f));
    MovingObject* first = t->SpawnedObjects()[0].get();
    EXPECT_EQ(first->controller.get(), t);
    ASSERT_TRUE(first->target);
    // Started exactly on a path point, with that point as its target.
    EXPECT_LT(glm::distance(first->target->transform()->position(), first->transform()->position()),
              0.5f);
    Seconds(5);
    EXPECT_EQ(t->SpawnedObjects().size(), 3u);
    EXPECT_EQ(t->stats().spawned, 3);
    EXPECT_EQ(seenAt.size(), 3u);
}

TEST_F(TrafficTest, NoSpawnWhileSomethingBlocksTheStartPoint) {
    TrafficController* t = MakeController(points, {Pop::kSedan}, 0.5f);
    t->dontSpawnIfCloserThen = 100;  // every point is within reach of the blocker
    GameObject* blocker = GameObject::Create("ParkedCar");
    blocker->SetLayer(Pop::kCarLayer);
    blocker->transform()->SetPosition({30, 0.5f, 0});
    blocker->AddComponent<BoxCollider>();
    Seconds(3);
    EXPECT_EQ(t->SpawnedObjects().size(), 0u);
    EXPECT_GE(t->stats().blocked, 5);
    Object::Destroy(blocker);
    Seconds(1.1f);
    EXPECT_EQ(t->SpawnedObjects().size(), 1u);
}

TEST_F(TrafficTest, FarObjectsAreRecalledOnePerIntervalInListOrder) {
    TrafficController* live = MakeController(points, {Pop::kVan}, 1.0f, [](TrafficController& c) {
        c.maxObjectCount = 3;
        c.spawnDestroyRadius = 50;
        c.dontSpawnIfCloserThen = 0.1f;
    });
    ASSERT_TRUE(StepUntil([&] { return live->SpawnedObjects().size() == 3; }, 3.1f));
    live->maxObjectCount = 0;  // no refills while we watch the recall
    std::vector<MovingObject*> order;
    for (auto& r : live->SpawnedObjects())
        order.push_back(r.get());
    for (MovingObject* o : order)
        o->speed = 0;
    // First and third far, second just inside the radius.
    order[0]->transform()->SetPosition({0, 0, 80});
    order[1]->transform()->SetPosition({0, 0, 49.5f});
    order[2]->transform()->SetPosition({0, 0, -90});
    Seconds(0.5f);  // between two checks
    EXPECT_EQ(live->SpawnedObjects().size(), 3u);
    Seconds(1.0f);
    ASSERT_EQ(live->SpawnedObjects().size(), 2u);
    EXPECT_FALSE(order[0]->gameObject()->activeSelf());
    EXPECT_TRUE(order[2]->gameObject()->activeSelf());
    Seconds(1.0f);
    ASSERT_EQ(live->SpawnedObjects().size(), 1u);
    EXPECT_FALSE(order[2]->gameObject()->activeSelf());
    Seconds(3.0f);
    EXPECT_EQ(live->SpawnedObjects().size(), 1u);  // inside the radius: stays
    EXPECT_EQ(live->stats().recalled, 2);
}

TEST_F(TrafficTest, ReturnInPullReleasesAnObjectThatIsNoLongerListed) {
    TrafficController* t = MakeController(points, {Pop::kSedan});
    Steps(1);
    Car* c = Acquire<Car>(Pop::kSedan, {0, 0, 0});
    ASSERT_NE(c, nullptr);
    t->ReturnInPull(c);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    t->ReturnInPull(c);  // twice: still idle, no fault
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(pool->Acquire(Pop::kSedan, {0, 0, 0}, Quaternion(1, 0, 0, 0)), c->gameObject());
}

// Intervals that cannot place anything are skipped; the next interval tries again.
TEST_F(TrafficTest, IntervalsWithNothingToPlaceAreSkippedAndRetried) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
    };
    for (const Case& k : {Case{"unknown pool", {"Car_Hovercraft"}}, Case{"empty list", {}},
                          Case{"not a moving object", {Pop::kWreckFx}}}) {
        SCOPED_TRACE(k.what);
        TrafficController* t = MakeController(points, k.names, 0.5f);
        Seconds(2.1f);
        EXPECT_EQ(t->SpawnedObjects().size(), 0u);
        EXPECT_GE(t->stats().noObject, 3);
        // Mend it: the next interval spawns.
        t->movingObjectNames = {Pop::kSedan};
        t->dontSpawnIfCloserThen = 0.1f;
        Seconds(0.6f);
        EXPECT_EQ(t->SpawnedObjects().size(), 1u);
        t->maxObjectCount = 0;
        for (auto r : std::vector<Engine::Ref<MovingObject>>(t->SpawnedObjects()))
            t->ReturnInPull(r.get());
        Object::Destroy(t->gameObject());
        Steps(1);
    }
}

TEST_F(TrafficTest, AnExhaustedPoolUnderEnforcedPoolingSkipsTheInterval) {
    pool->SetEnforcePooling(true);
    TrafficController* t = MakeController(points, {Pop::kTruck}, 0.5f);
    t->dontSpawnIfCloserThen = 0.1f;
    Seconds(3.1f);
    EXPECT_EQ(t->SpawnedObjects().size(), 3u);  // the pool holds three
    EXPECT_GE(t->stats().noObject, 1);
    t->ReturnInPull(t->SpawnedObjects()[0].get());
    Seconds(0.55f);
    EXPECT_EQ(t->SpawnedObjects().size(), 3u);
}

TEST_F(TrafficTest, NoGroundUnderTheProbesMeansNoSpawnThatInterval) {
    TrafficController* t = MakeController(points, {Pop::kSedan}, 0.5f);
    t->raycastMask = 1 << 20;  // nothing is ground
    Seconds(2.1f);
    EXPECT_EQ(t->SpawnedObjects().size(), 0u);
    EXPECT_GE(t->stats().noGround, 3);
}

}  // namespace
}  // namespace PopulationTest
