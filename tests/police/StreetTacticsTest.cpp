// The bot's street tactics: healthy it answers whoever is after the pig; hurt it makes for a
// health pack within reach, else runs from the officers and police cars near it, and with
// nobody near it leaves the bot's own choice alone.
#include "PoliceFixture.h"
#include "content/Bot/StreetTactics.h"
#include "game/Game/Pickups/HealthPackItem.h"

namespace PoliceTest {
namespace {

using Kind = Content::StreetTactics::Move::Kind;

class StreetTacticsTest : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        MakePlayer({0, 0.4f, 0});
        playerStats->SetMaxHealth(100);
        Steps(1);
    }
    Content::StreetTactics tactics;
    const Vector3 home{0, 0, 0};
};

TEST_F(StreetTacticsTest, HealthyItFightsTheOfficerAfterThePig) {
    playerStats->SetHealth(90);
    PoliceEnemy* cop = Officer({0, 0.05f, 8});
    ASSERT_NE(cop, nullptr);
    cop->SetTarget(player);
    const auto move = tactics.Decide(*player, home);
    EXPECT_EQ(move.kind, Kind::Strike);
    EXPECT_NEAR(move.to.z, 8, 0.5f);
}

TEST_F(StreetTacticsTest, HurtItRunsFromOfficersAndCruisersAndOnlyFromThoseNear) {
    playerStats->SetHealth(30);
    PoliceEnemy* cop = Officer({0, 0.05f, 8});
    ASSERT_NE(cop, nullptr);
    cop->SetTarget(player);
    auto move = tactics.Decide(*player, home);
    EXPECT_EQ(move.kind, Kind::Drive);
    EXPECT_LT(move.to.z, 0.0f);  // away from the officer in front

    cop->SetTarget(nullptr);
    PoliceEnemyCar* car = Cruiser({10, 0.05f, 0});
    ASSERT_NE(car, nullptr);
    move = tactics.Decide(*player, home);
    EXPECT_EQ(move.kind, Kind::Drive);
    EXPECT_LT(move.to.x, 0.0f);

    car->transform()->SetPosition({60, 0.05f, 0});
    move = tactics.Decide(*player, home);
    EXPECT_EQ(move.kind, Kind::Free);  // nobody near, no sidewalk: the bot's own choice
}

TEST_F(StreetTacticsTest, HurtItMakesForAHealthPackWithinReachEvenWithThePoliceAbout) {
    playerStats->SetHealth(30);
    PoliceEnemy* cop = Officer({0, 0.05f, -8});
    ASSERT_NE(cop, nullptr);
    cop->SetTarget(player);
    GameObject* pack = GameObject::Create("HealthPack");
    pack->transform()->SetPosition({20, 0.3f, 0});
    pack->AddComponent<HealthPackItem>();
    Steps(1);
    auto move = tactics.Decide(*player, home);
    EXPECT_EQ(move.kind, Kind::Drive);
    EXPECT_NEAR(move.to.x, 20, 0.01f);
    // Too far to be worth the run past the police: it runs from them instead.
    pack->transform()->SetPosition({100, 0.3f, 0});
    move = tactics.Decide(*player, home);
    EXPECT_EQ(move.kind, Kind::Drive);
    EXPECT_GT(move.to.z, 0.0f);
}

}  // namespace
}  // namespace PoliceTest
