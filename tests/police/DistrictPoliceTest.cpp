// The district entry point: called after the level kit it hands its controller to the hub
// and to the HUD stars (which then follow it), called twice it adds no second police, and a
// scene without a pool manager gets none.
#include "PoliceFixture.h"
#include "content/Police/DistrictPolice.h"
#include "game/Game/LevelRun/PoliceStars.h"

namespace PoliceTest {
namespace {

class DistrictPoliceTest : public PopulationFixture {};

TEST_F(DistrictPoliceTest, AfterTheLevelKitTheHubAndTheHudStarsFollowTheController) {
    MakePlayer({0, 0.4f, 0});
    PoliceStars* stars = nullptr;
    PoliceController* police = nullptr;
    PoliceController* again = nullptr;
    {
        SceneBuildScope build(*scene);
        stars = GameObject::Create("Hud")->AddComponent<PoliceStars>();
        for (int i = 0; i < 5; ++i)
            stars->stars.emplace_back(GameObject::Create("Star" + std::to_string(i)));
        police = Cop::AddDistrictPolice(*scene, 1 << 0);
        again = Cop::AddDistrictPolice(*scene, 1 << 0);
    }
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(again, police);
    EXPECT_EQ(FindObjectsOfType<PoliceController>().size(), 1u);
    EXPECT_EQ(hub->police.get(), police);
    EXPECT_EQ(stars->controller.get(), police);
    Steps(1);
    // The hub's forced stars reach the controller and the HUD lights them.
    hub->police->SetStars(3);
    EXPECT_EQ(police->StarCount(), 3);
    EXPECT_EQ(stars->starCount, 3);
}

TEST_F(DistrictPoliceTest, AHubThatAlreadyHasPoliceKeepsThem) {
    MakePlayer({0, 0.4f, 0});
    PoliceController* own = nullptr;
    {
        SceneBuildScope build(*scene);
        own = GameObject::Create("OwnPolice")->AddComponent<PoliceController>();
        hub->police = own;
    }
    PoliceController* found = nullptr;
    {
        SceneBuildScope build(*scene);
        found = Cop::AddDistrictPolice(*scene, 1 << 0);
    }
    EXPECT_EQ(found, own);
    EXPECT_EQ(hub->police.get(), own);
}

TEST_F(DistrictPoliceTest, NoPoolManagerNoPolice) {
    GameObject::Destroy(pool->gameObject());
    Steps(1);
    LogCapture log;
    PoliceController* police = nullptr;
    {
        SceneBuildScope build(*scene);
        police = Cop::AddDistrictPolice(*scene, 1 << 0);
    }
    EXPECT_EQ(police, nullptr);
    EXPECT_TRUE(log.Contains("has no pool manager"));
}

}  // namespace
}  // namespace PoliceTest
