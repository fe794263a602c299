// The melee zone's list: entry order, the pig itself left out, repeated entries, dead and
// destroyed entries.
#include "tests/pig/PigFixture.h"

namespace PigTest {

class DamagerTest : public PigFixture {
protected:
    Dummy* Make(const Vector3& at, float health) {
        GameObject* go = AddDummy(at, health);
        colliders.push_back(go->GetComponent<BoxCollider>());
        return go->GetComponent<Dummy>();
    }
    void Enter(int i) { zone->OnTriggerEnter(*colliders[static_cast<std::size_t>(i)]); }
    void Exit(int i) { zone->OnTriggerExit(*colliders[static_cast<std::size_t>(i)]); }
    std::vector<Collider*> colliders;
};

TEST_F(DamagerTest, HitsOnlyTheEarliestLivingEntryWithTheWeaponMultiplier) {
    Step();
    zone->damagables.clear();
    zone->weaponMultiplierDamage = 1.5f;
    Dummy* first = Make({10, 0.6f, 0}, 0);  // dead on arrival
    Dummy* second = Make({11, 0.6f, 0}, 30);
    Dummy* third = Make({12, 0.6f, 0}, 30);
    Enter(0);
    Enter(1);
    Enter(2);
    zone->Attack(character, 10);
    EXPECT_EQ(first->hits, 0);
    EXPECT_EQ(second->hits, 1);
    EXPECT_FLOAT_EQ(second->health, 15);
    EXPECT_EQ(third->hits, 0);
    EXPECT_EQ(zone->damagables.size(), 3u);  // dead entries stay while a living one is hit
}

TEST_F(DamagerTest, OnlyDeadEntriesEmptyTheListAndHitNothing) {
    Step();
    zone->damagables.clear();
    Dummy* a = Make({10, 0.6f, 0}, 0);
    Dummy* b = Make({11, 0.6f, 0}, -5);
    Make({12, 0.6f, 0}, 10);
    Enter(0);
    Enter(1);
    Enter(2);
    Object::DestroyImmediate(colliders[2]->gameObject());  // gone: counts as dead
    zone->Attack(character, 10);
    EXPECT_EQ(a->hits + b->hits, 0);
    EXPECT_TRUE(zone->damagables.empty());
    zone->Attack(character, 10);  // empty list: nothing
    EXPECT_EQ(a->hits + b->hits, 0);
}

TEST_F(DamagerTest, RepeatedEntriesNeedAsManyExitsAndThePigItselfIsNeverListed) {
    Step();
    zone->damagables.clear();
    Dummy* a = Make({10, 0.6f, 0}, 30);
    Enter(0);
    Enter(0);
    EXPECT_EQ(zone->damagables.size(), 2u);
    Exit(0);
    EXPECT_EQ(zone->damagables.size(), 1u);
    Exit(0);
    EXPECT_TRUE(zone->damagables.empty());
    EXPECT_EQ(zone->exitDamagableCache.get(), a);
    // A damageable at exactly the pig's position is the pig.
    zone->OnTriggerEnter(*pig->GetComponent<CapsuleCollider>());
    EXPECT_EQ(zone->enterDamagableCache.get(), character);
    EXPECT_TRUE(zone->damagables.empty());
}

}  // namespace PigTest
