// A district gets its population from its path point groups by name: cars on "Lanes...",
// walkers on "Sidewalks...", a boss on a sidewalk well away from the player's start.
#include "PopulationFixture.h"
#include "content/Population/DistrictPopulation.h"
#include "game/Game/Population/EnemyBoss.h"

namespace PopulationTest {
namespace {

class DistrictPopulationTest : public PopulationFixture {};

TEST_F(DistrictPopulationTest, FindsTheGroupsByNameAndPlacesTheBossAwayFromTheStart) {
    pool->m_poolLibrary->Nodes().clear();  // the district adds its own, at full size
    MakePlayer({0, 0.4f, 30});
    Pop::DistrictPopulation made;
    {
        SceneBuildScope build(*scene);
        Pop::BuildLoop(*scene, "Lanes_0_0", Pop::RectanglePath(25, 25, 8, false), false, 4);
        Pop::BuildLoop(*scene, "Sidewalks_0_0", Pop::RectanglePath(31, 31, 6, false), true, 4);
        Pop::BuildLoop(*scene, "Sidewalks_Outer", Pop::RectanglePath(60, 60, 6, false), true, 50);
        made = Pop::AddDistrictPopulation(*scene, "Test", 1 << 0);
    }
    EXPECT_EQ(made.traffic, 2);
    ASSERT_NE(made.boss, nullptr);
    EXPECT_EQ(made.boss->name(), "Boss_Test");
    EXPECT_GE(glm::distance(made.boss->transform()->position(), Vector3(0, 0.4f, 30)), 45.0f);

    auto* cars = GameObject::Find(Pop::kCarTraffic)->GetComponent<TrafficController>();
    auto* walkers = GameObject::Find(Pop::kWalkerTraffic)->GetComponent<TrafficController>();
    EXPECT_EQ(cars->spawners.size(), 7u);           // 28 lane points in groups of four
    EXPECT_EQ(walkers->spawners.size(), 11u + 2u);  // 44 points by four, 80 by fifty
    for (const auto& g : cars->spawners)
        EXPECT_EQ(g->gameObject()->name().rfind("Lanes", 0), 0u);
    // The pools are there for the spawners' limits.
    Steps(1);
    for (const char* name : Pop::kCars)
        EXPECT_EQ(pool->PoolLibrary()->Find(name)->Maximum(), Pop::kMaxCars) << name;
    EXPECT_EQ(pool->PoolLibrary()->Find(Pop::kThug)->Maximum(), Pop::kMaxWalkers);
}

}  // namespace
}  // namespace PopulationTest
