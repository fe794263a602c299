// The police controller: the star staircase driven by score changes, stars set directly
// (valid and refused values), the list and limit of each star, spawning up to the limit,
// units that give themselves back, and the pool and template faults that place nothing.
#include "PoliceFixture.h"

namespace PoliceTest {
namespace {

class PoliceControllerTest : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        MakePlayer({0, 0.4f, 0});
    }
};

TEST_F(PoliceControllerTest, EveryScoreChangeRaisesTheLevelAndStarsComeAtTheThresholds) {
    PoliceController* police = MakePolice({}, {});
    int events = 0;
    police->StarCountChanged.Subscribe(this, [&] { ++events; });
    Steps(1);  // the first frame subscribes to the hub
    struct Case {
        int changes, level, stars;
    };
    // Cumulative changes: 29 leave no star, the 30th gives one; then 61, 121, 301, 601.
    const Case cases[] = {{29, 29, 0},   {30, 30, 1},   {60, 60, 1},   {61, 61, 2},
                          {120, 120, 2}, {121, 121, 3}, {301, 301, 4}, {600, 600, 4},
                          {601, 601, 5}, {900, 900, 5}};
    int done = 0;
    for (const Case& c : cases) {
        ScoreChanges(c.changes - done);
        done = c.changes;
        EXPECT_EQ(police->PoliceLevel(), c.level) << c.changes;
        EXPECT_EQ(police->StarCount(), c.stars) << c.changes;
    }
    EXPECT_EQ(events, 5);
}

TEST_F(PoliceControllerTest, OneAssignmentGainsAtMostOneStar) {
    PoliceController* police = MakePolice({}, {});
    police->SetPoliceLevel(1000);
    EXPECT_EQ(police->StarCount(), 1);
    for (int expected = 2; expected <= 5; ++expected) {
        police->SetPoliceLevel(1000);
        EXPECT_EQ(police->StarCount(), expected);
    }
    police->SetPoliceLevel(1000);
    EXPECT_EQ(police->StarCount(), 5);
    police->IncrementPoliceLevel();
    EXPECT_EQ(police->PoliceLevel(), 1030);
}

TEST_F(PoliceControllerTest, SetStarsPutsTheLevelAboveTheThresholdAndAdoptsTheStarsSettings) {
    const std::vector<std::vector<std::string>> lists = {
        {"one"}, {"two"}, {"three"}, {"four"}, {"five"}};
    struct Case {
        int stars, level;
    };
    for (const Case c : {Case{1, 30}, Case{2, 61}, Case{3, 121}, Case{4, 301}, Case{5, 601}}) {
        PoliceController* police = MakePolice(lists, {1, 2, 3, 4, 5});
        int events = 0;
        police->StarCountChanged.Subscribe(this, [&] { ++events; });
        police->SetStars(c.stars);
        EXPECT_EQ(police->StarCount(), c.stars);
        EXPECT_EQ(police->PoliceLevel(), c.level);
        EXPECT_EQ(events, 1);
        EXPECT_EQ(police->maxObjectCount, c.stars);
        ASSERT_EQ(police->MovingObjectNames().size(), 1u);
        EXPECT_EQ(police->MovingObjectNames()[0], lists[static_cast<std::size_t>(c.stars - 1)][0]);
        police->StarCountChanged.UnsubscribeAll(this);
    }
}

TEST_F(PoliceControllerTest, OutOfRangeStarsAreRefusedAndEscalationCarriesOn) {
    PoliceController* police = MakePolice({{"one"}, {"two"}}, {3, 6});
    Steps(1);
    police->SetStars(1);
    int events = 0;
    police->StarCountChanged.Subscribe(this, [&] { ++events; });
    for (int bad : {-3, -1, 0, 6, 99}) {
        police->SetStars(bad);
        EXPECT_EQ(police->StarCount(), 1) << bad;
        EXPECT_EQ(police->maxObjectCount, 3) << bad;
    }
    EXPECT_EQ(events, 0);
    // A negative count once stored would have stopped the staircase for good.
    ScoreChanges(31);
    EXPECT_EQ(police->StarCount(), 2);
    EXPECT_EQ(police->maxObjectCount, 6);
}

TEST_F(PoliceControllerTest, ADisabledOrDestroyedControllerIsNotCalledByTheHub) {
    PoliceController* police = MakePolice({}, {});
    Steps(1);
    ScoreChanges(5);
    EXPECT_EQ(police->PoliceLevel(), 5);
    police->SetEnabled(false);
    ScoreChanges(40);
    EXPECT_EQ(police->PoliceLevel(), 5);
    // Its own settings listener is gone too: a star set while disabled changes no limit.
    police->SetStars(1);
    EXPECT_EQ(police->maxObjectCount, 0);
    police->SetEnabled(true);
    ScoreChanges(2);
    EXPECT_EQ(police->PoliceLevel(), 32);
    Object::Destroy(police->gameObject());
    Steps(1);
    ScoreChanges(3);  // ASan would catch a call through a dangling listener
    SUCCEED();
}

TEST_F(PoliceControllerTest, SpawnsNearThePlayerUpToEachStarsLimitAndNothingWithoutStars) {
    PoliceController* police = MakePolice(
        {{Cop::kOfficer}, {Cop::kOfficer}, {Cop::kOfficer, Cop::kCruiser}}, {2, 3, 5}, 0.5f);
    std::vector<PoliceObject*> seen;
    police->Spawned.Subscribe(this, [&](PoliceObject* o) { seen.push_back(o); });
    Seconds(3);
    EXPECT_TRUE(police->SpawnedObjects().empty());
    police->SetStars(1);
    Seconds(3);
    EXPECT_EQ(police->SpawnedObjects().size(), 2u);
    police->SetStars(2);
    Seconds(3);
    EXPECT_EQ(police->SpawnedObjects().size(), 3u);
    police->SetStars(3);
    Seconds(4);
    EXPECT_EQ(police->SpawnedObjects().size(), 5u);
    EXPECT_EQ(police->stats().peak, 5);
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& ref : police->SpawnedObjects()) {
        PoliceObject* o = ref.get();
        ASSERT_TRUE(o);
        EXPECT_EQ(o->controller.get(), police);
        const Vector3 p = o->transform()->position();
        EXPECT_LE(glm::length(Vector2(p.x, p.z)), 20.5f);
    }
    // A unit that gives itself back frees its slot for the next interval.
    police->ReturnInPull(police->SpawnedObjects()[0].get());
    EXPECT_EQ(police->SpawnedObjects().size(), 4u);
    Seconds(0.6f);
    EXPECT_EQ(police->SpawnedObjects().size(), 5u);
}

// The ground probe finds ground the mesh has no floor on (inside a building): a unit is
// placed only where it joins the mesh. Here the mesh covers the half x < 0 of the ground.
TEST_F(PoliceControllerTest, UnitsArePlacedOnlyOnTheNavigationMesh) {
    NavMeshInput in;
    in.AddQuad({-100, 0, -100}, {0, 0, 100}, NavArea::Walkable);
    ASSERT_TRUE(NavigationWorld::Of(*scene)->Build(in));
    LogCapture logs;
    PoliceController* police = MakePolice({{Cop::kOfficer}}, {3}, 0.5f);
    police->SetStars(1);
    Seconds(3);
    ASSERT_EQ(police->SpawnedObjects().size(), 3u);
    for (const auto& ref : police->SpawnedObjects()) {
        auto* agent = ref.get() ? ref->GetComponent<NavMeshAgent>() : nullptr;
        ASSERT_TRUE(agent);
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_LE(agent->transform()->position().x, 0.01f);
    }
    EXPECT_FALSE(logs.Contains("not close enough"));
}

TEST_F(PoliceControllerTest, FarUnitsAreRecalledOnePerInterval) {
    PoliceController* police = MakePolice({{Cop::kOfficer}}, {3}, 0.5f);
    police->spawnDestroyRadius = 40;
    police->SetStars(1);
    Seconds(2);
    ASSERT_EQ(police->SpawnedObjects().size(), 3u);
    player->transform()->SetPosition({90, 0.4f, 90});
    police->spawnMaxRadius = 0;  // nothing new lands while the old ones are recalled
    const int before = police->stats().recalled;
    Seconds(0.55f);
    EXPECT_EQ(police->stats().recalled - before, 1);
}

TEST_F(PoliceControllerTest, EmptyListsExhaustedPoolsAndBareTemplatesPlaceNothing) {
    // A star with a limit and no names: skipped, counted, nothing placed.
    PoliceController* empty = MakePolice({{}}, {3}, 0.5f);
    empty->SetStars(1);
    Seconds(2);
    EXPECT_TRUE(empty->SpawnedObjects().empty());
    EXPECT_GE(empty->stats().emptyList, 3);
    Object::Destroy(empty->gameObject());

    // A pool entry whose template has no police component is given back, not listed.
    Templates::Register("Test/Bare", [](GameObject&) {});
    pool->m_poolLibrary->Nodes().push_back(
        std::make_shared<Hushwell::PoolLibraryNode>(2, "BareUnit", ObjectTemplate{"Test/Bare"}));
    PoliceController* bare = MakePolice({{"BareUnit"}}, {3}, 0.5f);
    bare->SetStars(1);
    Seconds(2);
    EXPECT_TRUE(bare->SpawnedObjects().empty());
    EXPECT_GE(bare->stats().noObject, 3);
    // Both copies are still there to hand out: none leaked.
    GameObject* a = pool->Acquire("BareUnit", Vector3(0), Quaternion(1, 0, 0, 0));
    GameObject* b = pool->Acquire("BareUnit", Vector3(0), Quaternion(1, 0, 0, 0));
    EXPECT_TRUE(a && b);
    pool->Release(a);
    pool->Release(b);
    Object::Destroy(bare->gameObject());

    // More officers asked for than the pool holds, with no copies made past it: the rest of
    // the intervals are skipped.
    pool->SetEnforcePooling(true);
    PoliceController* many = MakePolice({{Cop::kOfficer}}, {Cop::kOfficerPool + 4}, 0.2f);
    many->SetStars(1);
    Seconds(0.2f * static_cast<float>(Cop::kOfficerPool + 8));
    EXPECT_EQ(static_cast<int>(many->SpawnedObjects().size()), Cop::kOfficerPool);
    EXPECT_GE(many->stats().noObject, 1);
    for (const auto& ref : many->SpawnedObjects())
        EXPECT_TRUE(ref.get());
}

}  // namespace
}  // namespace PoliceTest
