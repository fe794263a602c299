// The bazooka's availability, recharge and countdown, and the rocket's explosions: sweep
// hits, triggers ignored, repeated explosions, and thrown props.
#include "engine/ui/Text.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Player/BazookaBullet.h"
#include "tests/pig/PigFixture.h"

namespace PigTest {

// Exercises the bazooka and its rocket against a small object pool built by hand. Setup registers
// a rocket and an explosion template, exposes them as pool nodes, and hangs a gun with a muzzle
// under the pig. The tests then either fire through the bazooka and step time, or take a rocket
// from the pool and call its trigger handler directly, so an explosion happens at a chosen place
// and moment. Timings are counted in physics steps of 0.02 s.
class BazookaTest : public PigFixture {
protected:
    void SetUp() override {
        PigFixture::SetUp();
        Templates::Register("TestRocket", [](GameObject& root) {
            auto* rb = root.AddComponent<Rigidbody>();
            // Without gravity a rocket placed by hand stays where the explosion tests put it.
            rb->SetUseGravity(false);
            auto* s = root.AddComponent<SphereCollider>();
            s->SetRadius(0.2f);
            s->SetIsTrigger(true);
            auto* bullet = root.AddComponent<BazookaBullet>();
            bullet->rb = rb;
            bullet->force = 20;
            bullet->radius = 2;
            // Must equal the name of the explosion node added to the pool below, not the name of
            // its template.
            bullet->fxOnHit = "Explosion";
        });
        // An empty object is enough, as the tests only compare which effect instance the rocket
        // holds.
        Templates::Register("TestExplosion", [](GameObject&) {});
        GameObject* pm = GameObject::Create(ObjectPoolManager::kObjectName);
        pool = pm->AddComponent<ObjectPoolManager>();
        pool->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
        // The node name is the key used by Acquire and RocketsOut; the template name only says
        // what gets built.
        pool->m_poolLibrary->Nodes().push_back(std::make_shared<Hushwell::PoolLibraryNode>(
            3, "BazookaBullet", ObjectTemplate{"TestRocket"}));
        pool->m_poolLibrary->Nodes().push_back(std::make_shared<Hushwell::PoolLibraryNode>(
            4, "Explosion", ObjectTemplate{"TestExplosion"}));
        pool->m_enforcePooling = true;
        GameObject* gun = GameObject::Create("Gun");
        // Gun and muzzle are parented with their local poses kept, so the muzzle offset is
        // measured from the pig and turns with it.
        gun->transform()->SetParent(pig->transform(), false);
        GameObject* muzzle = GameObject::Create("Muzzle");
        muzzle->transform()->SetParent(gun->transform(), false);
        muzzle->transform()->SetLocalPosition({0.5f, 0.8f, 1.0f});
        GameObject* text = GameObject::Create("BazookaTime");
        timer = text->AddComponent<UI::Text>();
        bazooka->bazookaGameObj = gun;
        bazooka->muzzle = muzzle->transform();
        bazooka->bazookaTimerText = timer;
    }
    void TearDown() override {
        PigFixture::TearDown();
        // The templates are registered by name outside the fixture's own objects, so they are
        // removed separately.
        Templates::Unregister("TestRocket");
        Templates::Unregister("TestExplosion");
    }
    int RocketsOut() const {
        int n = 0;
        // Only acquired instances of the rocket node count; explosion effects taken from the same
        // pool do not.
        for (auto& node : pool->m_poolLibrary->Nodes())
            if (node->Name() == "BazookaBullet")
                for (auto& inst : node->Instances())
                    n += inst.Acquired() ? 1 : 0;
        return n;
    }
    // A rocket placed by hand (not fired), for explosion tests.
    BazookaBullet* Rocket(const Vector3& at) {
        GameObject* r = pool->Acquire("BazookaBullet", at, Quaternion(1, 0, 0, 0));
        return r->GetComponent<BazookaBullet>();
    }
    ObjectPoolManager* pool = nullptr;
    UI::Text* timer = nullptr;
};

TEST_F(BazookaTest, FiresOneRocketPerSecondAlongThePigsFacing) {
    Settle();
    bazooka->Enable(true);
    bazooka->Fire();
    bazooka->Fire();  // within 1 s
    EXPECT_EQ(RocketsOut(), 1);
    Step(5);
    GameObject* rocket = nullptr;
    // Exactly one rocket is out at this point, so the loops need no early exit.
    for (auto& node : pool->m_poolLibrary->Nodes())
        for (auto& inst : node->Instances())
            if (inst.Acquired() && node->Name() == "BazookaBullet")
                rocket = inst.GameObject();
    ASSERT_NE(rocket, nullptr);
    EXPECT_GT(rocket->GetComponent<Rigidbody>()->velocity().z, 5.0f);
    // With the 5 steps above this makes 55 steps, or 1.1 s since the first shot, just past the
    // one-second block.
    Step(50);
    bazooka->Fire();
    EXPECT_EQ(RocketsOut(), 2);
    // A rocket goes back to its pool 6 s after its launch.
    Step(310);
    // 310 steps are 6.2 s after the second launch and 7.3 s after the first, so both have expired.
    EXPECT_EQ(RocketsOut(), 0);
}

TEST_F(BazookaTest, CountdownTextAndExpiryAndAPickupRestartsIt) {
    Settle();
    bazooka->timeBazookaEnabled = 180;
    bazooka->Enable(true);
    EXPECT_EQ(timer->text(), "3:00");
    EXPECT_TRUE(bazooka->bazookaGameObj->activeSelf());
    Step(51);
    EXPECT_EQ(timer->text(), "2:59");
    bazooka->Fire();
    EXPECT_TRUE(bazooka->bazookaBlock);
    bazooka->Enable(true);  // pickup while available: full time, ready at once
    EXPECT_FALSE(bazooka->bazookaBlock);
    EXPECT_EQ(timer->text(), "3:00");
    // Counted from the second Enable: 8995 steps are 179.9 s, and the 10 that follow reach 180.1
    // s, so the expiry is bracketed within 0.2 s.
    Step(179 * 50 + 45);  // 179.9 s
    EXPECT_TRUE(bazooka->bazookaState);
    Step(10);
    EXPECT_FALSE(bazooka->bazookaState);
    EXPECT_FALSE(bazooka->bazookaGameObj->activeSelf());
}

TEST_F(BazookaTest, ExplosionHitsDamagablesInTheSweepAndIgnoresTriggers) {
    Settle();
    Step();
    // At 1.5 from the blast this one lies within the rocket's radius of 2, while the other at 8 is
    // well outside.
    Dummy* near = AddDummy({20, 0.6f, 1.5f})->GetComponent<Dummy>();
    Dummy* far = AddDummy({20, 0.6f, 8.0f})->GetComponent<Dummy>();
    GameObject* volume = GameObject::Create("Volume");
    volume->transform()->SetPosition({20, 0.6f, 0});
    auto* trig = volume->AddComponent<BoxCollider>();
    trig->SetIsTrigger(true);
    Step(2);
    BazookaBullet* rocket = Rocket({20, 0.6f, 0});
    Step();
    rocket->OnTriggerEnter(*trig);
    EXPECT_EQ(near->hits, 0);
    EXPECT_EQ(rocket->fx.get(), nullptr);
    rocket->OnTriggerEnter(*near->GetComponent<BoxCollider>());
    EXPECT_EQ(near->hits, 1);
    EXPECT_FLOAT_EQ(near->health, 25);
    EXPECT_EQ(near->lastDamager, rocket);
    EXPECT_EQ(far->hits, 0);
    GameObject* firstFx = rocket->fx.get();
    ASSERT_NE(firstFx, nullptr);
    // Touching the ground sets off the same rocket again, and the sweep reaches the near dummy a
    // second time.
    rocket->OnTriggerEnter(*ground->GetComponent<BoxCollider>());
    EXPECT_EQ(near->hits, 2);
    EXPECT_NE(rocket->fx.get(), firstFx);  // the second effect replaces the first
}

TEST_F(BazookaTest, TaggedPropGetsAHeavyBodyIsThrownAndLosesItAfterThreeSeconds) {
    Settle();
    GameObject* prop = GameObject::Create("Crate");
    prop->SetTag("Destructible");
    prop->transform()->SetPosition({-20, 0.5f, 1.0f});
    prop->AddComponent<BoxCollider>();
    GameObject* both = GameObject::Create("Kiosk");
    both->SetTag("DestructibleBuilding");
    // Mirrors the crate across the blast point, so equal force should give both the same speed
    // whatever the direction.
    both->transform()->SetPosition({-20, 0.5f, -1.0f});
    both->AddComponent<BoxCollider>();
    Step(2);
    BazookaBullet* rocket = Rocket({-20, 0.5f, 0});
    rocket->Fire(Vec3::up * 0.0f);  // keeps it in flight (6 s) without moving
    rocket->OnTriggerEnter(*ground->GetComponent<BoxCollider>());
    auto* propBody = prop->GetComponent<Rigidbody>();
    ASSERT_NE(propBody, nullptr);
    EXPECT_FLOAT_EQ(propBody->mass(), 50);
    Step();
    EXPECT_GT(propBody->velocity().y, 1.0f);  // away from the blast and upwards
    EXPECT_GT(propBody->velocity().z, 0.5f);
    // Tagged both ways: thrown with the prop force (300), not the building force (800).
    auto* other = both->GetComponent<Rigidbody>();
    ASSERT_NE(other, nullptr);
    EXPECT_NEAR(Magnitude(other->velocity()), Magnitude(propBody->velocity()), 0.5f);
    Step(155);  // 3.1 s
    EXPECT_EQ(prop->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace PigTest
