// Each pickup pays once per stay in the scene and goes back to its pool; the spawner places
// pickups in a ring around the player, recalls the ones left behind and survives bad data.
#include <cmath>

#include "content/LevelRun/Popups.h"
#include "content/Pickups/Pickups.h"
#include "content/Pig/PigTemplate.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/Game/LevelRun/PopupController.h"
#include "game/Game/Pickups/InterractibleItem.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Player/Jetpack.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace Engine;
using namespace Quorvale::Game;
namespace P = Content::Pickups;

namespace GameplayTest {
namespace {

// Tests collecting pickups and the spawner that places them. MakeWorld builds the pools, the pig,
// the popup controller and the spawner in that order. The payment tests place pickups by hand and
// call OnTriggerEnter directly, then compare score, money, coins and health with their earlier
// values. The spawner tests instead let the clock run and look at spawnedObjects. The layer number
// below joins the two halves of the ground setup: the floor is put on it, and the spawner gets it
// as the mask 1 << kGround.
constexpr int kGround = 10;

class PickupsTest : public GameplayFixture {
protected:
    // The base SetUp comes first because it registers the content and makes the hub. Money starts
    // at 100, so tests can check either the total or the change.
    void SetUp() override {
        GameplayFixture::SetUp();
        money = MakeMoney(100);
        Floor(400, kGround);
    }
    // The pig on the floor at `at`, the popup controller and a spawner that places nothing
    // by itself unless asked to (spawnTime is long).
    void MakeWorld(bool enforce = false, Vector3 at = {0, 0.05f, 0}, P::SpawnerTuning t = Quiet()) {
        // Pools come first because pickups and popups are taken from them. The pig follows, since
        // the hub and the spawner both need its Character, and the closing tick runs the new
        // objects for a frame before a test uses them.
        MakeGamePools(enforce);
        pig = Templates::Instantiate(ObjectTemplate(Content::Pig::kTemplate), at,
                                     Quaternion(1, 0, 0, 0));
        character = pig->GetComponent<Character>();
        hub->player = character;
        popup = Content::LevelRun::AddPopupController(*scene, nullptr);
        items = P::AddItemSpawner(*scene, *character, popup, 1 << kGround, t);
        Tick();
    }
    // A period of 1000 seconds is far longer than the tests using it run, so the spawner's own
    // passes never add to their counts.
    static P::SpawnerTuning Quiet() {
        P::SpawnerTuning t;
        t.spawnTime = 1000;
        return t;
    }
    Collider& PigCollider() const { return *pig->GetComponent<Collider>(); }
    // Gives null when the spawner could not place anything, so a test can assert on the result
    // before using it.
    InterractibleItem* Place(const char* key, Vector3 at = {3, 0, 0}) {
        GameObject* go = items->Place(key, at);
        return go ? go->GetComponent<InterractibleItem>() : nullptr;
    }

    std::shared_ptr<Quorvale::Data::MoneyData> money;
    GameObject* pig = nullptr;
    Character* character = nullptr;
    PopupController* popup = nullptr;
    ItemController* items = nullptr;
};

TEST_F(PickupsTest, EachKindPaysOnceEvenWhenTwoPlayerCollidersEnterTogether) {
    MakeWorld();
    // Leaves room below the maximum, so the health pack's full +10 can be seen.
    character->stats->SetHealth(50);
    struct Case {
        const char* key;
        int score;
        int money;
        int coins;
        float health;
        const char* text;
    };
    // After the key come score, money, coins, health gained and popup text. A null text means that
    // no popup may appear.
    const Case cases[] = {
        {P::kCoin, 5, 1, 1, 0, "+1"},
        {P::kHealthPack, 0, 0, 0, 10, "+10"},
        {P::kJetPack, 15, 0, 0, 0, nullptr},
        {P::kBazooka, 15, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Sum() adds up everything reported so far, so the list is emptied for each kind; the
        // other totals are compared with values saved below.
        reported.clear();
        const int moneyBefore = money->Money();
        const int coinsBefore = coinsPicked;
        const float healthBefore = character->stats->Health();
        const std::size_t popupsBefore = popup->popups.size();
        InterractibleItem* item = Place(c.key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(items->SpawnedCount(), 1);
        item->OnTriggerEnter(PigCollider());
        // The second collider arrives when the pickup is already spent. If it paid again, a coin
        // would give a score of 10 and 2 money instead of 5 and 1.
        item->OnTriggerEnter(PigCollider());
        EXPECT_EQ(Sum(), c.score);
        // The health pack scores nothing, so both no report and a single report of 0 are accepted.
        EXPECT_LE(reported.size(), 1u);
        EXPECT_EQ(money->Money() - moneyBefore, c.money);
        EXPECT_EQ(coinsPicked - coinsBefore, c.coins);
        EXPECT_FLOAT_EQ(character->stats->Health() - healthBefore, c.health);
        EXPECT_EQ(popup->popups.size() - popupsBefore, c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(popup->popups.back()->GetComponentInChildren<Render::TextMesh>()->text,
                      c.text);
        }
        EXPECT_FALSE(item->gameObject()->activeSelf()) << "a spent pickup is never seen";
        // The spent pickup has also left the spawner's list, which lets the next kind start from a
        // count of 1 again.
        EXPECT_EQ(items->SpawnedCount(), 0);
    }
    // The jetpack and bazooka show no popup, so their effect on the character is checked here.
    EXPECT_TRUE(character->jetpack->Active());
    EXPECT_TRUE(character->bazooka->bazookaState);
}

TEST_F(PickupsTest, OthersPassThroughAndAReusedCoinPaysAgain) {
    MakeWorld();
    GameObject* walker = GameObject::Create("Walker");
    walker->SetTag("Enemy");
    auto* walkerCollider = walker->AddComponent<BoxCollider>();
    InterractibleItem* coin = Place(P::kCoin);
    // A collider that is not the pig's must neither use up the coin nor report a score.
    coin->OnTriggerEnter(*walkerCollider);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(reported.empty());
    coin->OnTriggerEnter(PigCollider());
    // The same object comes back from the pool, so its spent state has to be cleared on reuse;
    // otherwise the second coin would pay nothing.
    InterractibleItem* again = Place(P::kCoin);
    EXPECT_EQ(again, coin) << "the pool hands the same coin out again";
    again->OnTriggerEnter(PigCollider());
    // 100 at the start plus 1 for each of the two pickups.
    EXPECT_EQ(money->Money(), 102);
    EXPECT_EQ(coinsPicked, 2);
}

TEST_F(PickupsTest, TheScoreMultiplierAppliesToPickups) {
    MakeWorld();
    hub->scoresMultilplier = 2;
    Place(P::kCoin)->OnTriggerEnter(PigCollider());
    Place(P::kJetPack)->OnTriggerEnter(PigCollider());
    // The multiplier of 2 turns the coin's 5 into 10 and the jetpack's 15 into 30, reported in
    // pickup order.
    EXPECT_EQ(reported, (std::vector<int>{10, 30}));
}

TEST_F(PickupsTest, ACoinWhoseTextCannotBeShownStillPays) {
    // The pools without "Popup": the text is skipped, the coin is paid.
    MakePools([](Hushwell::PoolLibrary& l) { P::AddPickupPools(l); });
    // The world is built by hand because MakeWorld would add all the gameplay pools.
    pig = Templates::Instantiate(ObjectTemplate(Content::Pig::kTemplate), {0, 0.05f, 0},
                                 Quaternion(1, 0, 0, 0));
    character = pig->GetComponent<Character>();
    popup = Content::LevelRun::AddPopupController(*scene, nullptr);
    items = P::AddItemSpawner(*scene, *character, popup, 1 << kGround, Quiet());
    Tick();
    InterractibleItem* coin = Place(P::kCoin);
    ASSERT_NE(coin, nullptr);
    EXPECT_NO_THROW(coin->OnTriggerEnter(PigCollider()));
    EXPECT_EQ(money->Money(), 101);
    EXPECT_EQ(Sum(), 5);
    EXPECT_EQ(coinsPicked, 1);
    // The controller counts the popup it could not show, while the coin's money, score and event
    // all went through.
    EXPECT_EQ(popup->SkippedCount(), 1);
}

class SpawnerTest : public PickupsTest {
protected:
    // One coin per second. The default recall radius of 1000 is far outside the rings used here,
    // so nothing is recalled unless a test passes a smaller one.
    static P::SpawnerTuning Ring(int maxCount, float minR, float maxR, float destroyR = 1000) {
        P::SpawnerTuning t;
        t.kinds = {P::kCoin};
        t.maxCount = maxCount;
        t.spawnTime = 1.0f;
        t.spawnMinRadius = minR;
        t.spawnMaxRadius = maxR;
        t.spawnDestroyRadius = destroyR;
        return t;
    }
    // Leaves out height, because the spawn ring is measured along the ground.
    float Flat(GameObject* go) const {
        const Vector3 d = go->transform()->position() - pig->transform()->position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(SpawnerTest, PlacesOnePerPeriodOnTheGroundInTheRingUpToMaxCount) {
    MakeWorld(false, {0, 0.05f, 0}, Ring(6, 5, 12));
    RunFor(0.9f);
    EXPECT_EQ(items->SpawnedCount(), 0) << "the first comes one period after the start";
    RunFor(0.2f);
    EXPECT_EQ(items->SpawnedCount(), 1);
    // About nine periods have passed by now (0.9 + 0.2 + 8.0 = 9.1 seconds), so it is the limit of
    // 6 that stops the count.
    RunFor(8.0f);
    EXPECT_EQ(items->SpawnedCount(), 6);
    for (auto& r : items->spawnedObjects) {
        ASSERT_TRUE(r);
        EXPECT_GE(Flat(r.get()), 5.0f - 0.3f);
        EXPECT_LE(Flat(r.get()), 12.0f + 0.3f);
        EXPECT_NEAR(r->transform()->position().y, 0.0f, 1e-3f);
        EXPECT_EQ(r->GetComponent<InterractibleItem>()->itemController.get(), items);
    }
}

TEST_F(SpawnerTest, AnEmptyRingAndAPauseBothPlaceNothing) {
    // Equal inner and outer radii leave no area to choose a spot from, so each pass places
    // nothing.
    MakeWorld(false, {0, 0.05f, 0}, Ring(6, 12, 12));
    RunFor(4.2f);
    EXPECT_EQ(items->SpawnedCount(), 0);
    items->spawnMinRadius = 0;  // a spot now exists, but the game is paused
    // At time scale 0 the frames still run but game time stands still, so no period ends.
    Time::SetTimeScale(0);
    RunFor(4.0f);
    EXPECT_EQ(items->SpawnedCount(), 0);
    Time::SetTimeScale(1);
    // Game time goes on from about 4.2 to 5.3 seconds, which takes in just one more pass.
    RunFor(1.1f);
    EXPECT_EQ(items->SpawnedCount(), 1);
}

TEST_F(SpawnerTest, RecallsOnePerPeriodEarliestFirstHeightIncluded) {
    // A limit of 0 stops new coins, so only recalls beyond 20 units change the count.
    MakeWorld(false, {0, 0.05f, 0}, Ring(0, 0, 10, 20));
    GameObject* first = items->Place(P::kCoin, {30, 0, 0});
    GameObject* near = items->Place(P::kCoin, {5, 0, 0});
    GameObject* second = items->Place(P::kCoin, {0, 0, -30});
    // Only 3 units away on the ground but about 25 in space, so it is recalled only if height is
    // part of the distance.
    GameObject* below = items->Place(P::kCoin, {3, -25, 0});  // within the ring, far below
    // One pass recalls a single pickup, so the equally distant second one has to wait for the
    // next.
    RunFor(1.05f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    RunFor(1.0f);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(below->activeSelf());
    RunFor(1.0f);
    EXPECT_FALSE(below->activeSelf());
    // The near coin was placed before two of the recalled ones, yet it is passed over and does not
    // block them.
    RunFor(2.0f);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_EQ(items->SpawnedCount(), 1);
}

TEST_F(SpawnerTest, BadKindsAnEmptyListAndAnExhaustedPoolSkipAPassAndGoOn) {
    P::SpawnerTuning t = Ring(50, 2, 10);
    t.kinds = {};
    // Enforced pooling keeps a pool from growing past its size, which the bazooka part below
    // relies on.
    MakeWorld(true, {0, 0.05f, 0}, t);
    LogCapture log;
    RunFor(2.1f);
    EXPECT_TRUE(log.Contains("no pickup kinds"));
    // The spawner picks from this list on each pass, so replacing it takes effect without a
    // restart.
    items->bots = {"NoSuchPool"};
    RunFor(1.0f);
    EXPECT_TRUE(log.Contains("NoSuchPool"));
    EXPECT_EQ(items->SpawnedCount(), 0);
    // A good kind: the enforced pool of 4 bazookas runs dry and the spawner goes on.
    items->bots = {P::kBazooka};
    RunFor(6.0f);
    EXPECT_EQ(items->SpawnedCount(), P::PoolSizes{}.bazookas);
    EXPECT_TRUE(log.Contains("exhausted"));
    EXPECT_EQ(log.Count("exhausted"), 1) << "one line per problem, not one per pass";
    items->bots = {P::kCoin};
    // The next pass places a coin on top of the four bazookas, so the dry pool did not stop the
    // spawner.
    RunFor(1.0f);
    EXPECT_EQ(items->SpawnedCount(), P::PoolSizes{}.bazookas + 1);
}

TEST_F(SpawnerTest, APickupSpotKeepsItsPickupAndReplacesItAfterItIsTaken) {
    MakeWorld();
    // The spot refills itself 3 seconds after its pickup is taken, apart from the spawner's own
    // 1000-second period.
    GameObject* spot = P::AddPickupSpot(*scene, *items, P::kJetPack, {4, 0, 4}, 3.0f);
    RunFor(0.1f);
    // Finds the jetpack by name among the spawned objects, skipping empty references; null means
    // that none is out.
    auto current = [&] {
        for (auto& r : items->spawnedObjects)
            if (r && r->name() == P::kJetPack)
                return r.get();
        return static_cast<GameObject*>(nullptr);
    };
    GameObject* jet = current();
    ASSERT_NE(jet, nullptr);
    EXPECT_NEAR(Magnitude(jet->transform()->position() - spot->transform()->position()), 0, 1e-4f);
    jet->GetComponent<InterractibleItem>()->OnTriggerEnter(PigCollider());
    EXPECT_EQ(current(), nullptr);
    // 2.5 seconds after the pickup is still too early; one more second passes the 3-second wait.
    RunFor(2.5f);
    EXPECT_EQ(current(), nullptr);
    RunFor(1.0f);
    EXPECT_NE(current(), nullptr);
}

}  // namespace
}  // namespace GameplayTest
