/*
 * Exercises the object pool manager through its whole cycle: filling pools, handing instances out,
 * taking them back, and the cases where a pool is empty, unknown or missing. Each pool in these
 * tests is made from one template, whose components record their restarts and the places where
 * they were enabled. MakeManager must come first in tests that need a working manager, because it
 * wires the library and runs the frame that fills the pools. The two flags given to it decide
 * whether a request or return that no pool can serve yields null, a plain copy, no action or an
 * exception.
 */
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

class Resettable : public Component {
public:
    // Counts every Start, whether the engine or the pool calls it, so that a doubled restart shows
    // up.
    int starts = 0;
    int hp = 0;
    void Start() override {
        ++starts;
        hp = 100;  // per-use set-up
    }
};

// Where the object stood when it was enabled (a navigation agent is placed there).
class EnabledAt : public Component {
public:
    // One entry for each enable, oldest first, so the last entry belongs to the latest hand-out.
    std::vector<Vector3> places;
    void OnEnable() override { places.push_back(transform()->position()); }
};

class ObjectPoolTest : public TestSupport::RuntimeTest {
protected:
    ObjectPoolManager* manager = nullptr;

    void SetUp() override {
        RuntimeTest::SetUp();
        // The child carries a Resettable too, so that a test can tell whether a restart reaches
        // below the root.
        Templates::Register("pool-thing", [](GameObject& root) {
            root.AddComponent<Resettable>();
            root.AddComponent<EnabledAt>();
            GameObject* child = GameObject::Create("Child");
            child->transform()->SetParent(root.transform(), false);
            child->AddComponent<Resettable>();
        });
    }
    void TearDown() override {
        Templates::Unregister("pool-thing");
        RuntimeTest::TearDown();
    }

    // A manager with pools named as given (3 instances each), started.
    void MakeManager(bool enforce, bool allowInstantiation,
                     const std::vector<std::string>& pools = {"Thing"}) {
        auto* go = GameObject::Create(ObjectPoolManager::kObjectName);
        // The unusual height makes it easy to tell that a released instance went back to the
        // manager.
        go->transform()->SetPosition({0, -100, 0});
        {
            // The settings and the library are filled in while this scope is open, and it closes
            // before the Tick, so the manager has them all when its first frame runs.
            SceneBuildScope scope(*go->scene());
            manager = go->AddComponent<ObjectPoolManager>();
            manager->m_enforcePooling = enforce;
            manager->m_allowInstantiation = allowInstantiation;
            manager->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
            for (auto& name : pools)
                manager->m_poolLibrary->m_nodes.push_back(
                    std::make_shared<Hushwell::PoolLibraryNode>(3, name,
                                                                ObjectTemplate("pool-thing")));
        }
        Tick();  // the manager's first frame fills the pools
    }
};

TEST_F(ObjectPoolTest, PoolsAreFilledUpFrontUnderNamedContainers) {
    MakeManager(false, false, {"b", "Thing", "a"});
    auto& nodes = manager->PoolLibrary()->Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    // The nodes are sorted by name without regard to case: b, Thing, a becomes a, b, Thing. A
    // plain character comparison would put Thing first, as capitals sort before small letters.
    EXPECT_EQ(nodes[0]->Name(), "a");
    EXPECT_EQ(nodes[1]->Name(), "b");
    EXPECT_EQ(nodes[2]->Name(), "Thing");
    Transform* container = manager->transform()->Find("Thing");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->childCount(), 3);
    for (Transform* t : container->children()) {
        EXPECT_EQ(t->gameObject()->name(), "Thing");
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
    EXPECT_EQ(ObjectPoolManager::Instance(), manager);
}

TEST_F(ObjectPoolTest, AcquireRestartsComponentsAndPlacesTheInstance) {
    MakeManager(true, false);
    GameObject* a = manager->Acquire("Thing", {1, 2, 3}, Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FLOAT_EQ(a->transform()->position().x, 1.0f);
    auto* r = a->GetComponent<Resettable>();
    // No frame has passed since Acquire, so the restart is already complete when Acquire returns
    // and the caller can use the instance at once.
    EXPECT_EQ(r->starts, 1);
    EXPECT_EQ(r->hp, 100);
    // Only the instance's own components get the restart, not its children's.
    EXPECT_EQ(a->transform()->GetChild(0)->gameObject()->GetComponent<Resettable>()->starts, 0);
    // A worn value, so that finding 100 after the next Acquire proves that Start ran again.
    r->hp = 3;
    manager->Release(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(r->enabled());
    EXPECT_FLOAT_EQ(a->transform()->position().y, -100.0f);  // back at the manager
    GameObject* again = manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(again, a);  // first idle instance in creation order
    EXPECT_EQ(r->hp, 100);
    EXPECT_TRUE(r->enabled());
    // Enabling the component again could also make the engine call Start; two frames give it the
    // chance. Two uses must still make two starts.
    Tick(2);
    EXPECT_EQ(r->starts, 2);  // no extra engine-driven Start after the pool's restart
}

// A fresh copy and a recycled one alike are enabled where they are handed out, never where
// the pool kept them.
TEST_F(ObjectPoolTest, EveryHandOutIsEnabledInItsPlace) {
    MakeManager(true, false);
    GameObject* a = manager->Acquire("Thing", {1, 2, 3}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    auto* seen = a->GetComponent<EnabledAt>();
    seen->places.clear();  // the fill's own enable, inside the container
    manager->Release(a);
    // The released instance is the first idle one in creation order, so it is handed out again
    // before the two unused ones.
    ASSERT_EQ(manager->Acquire("Thing", {4, 5, 6}, Quaternion(1, 0, 0, 0)), a);
    GameObject* fresh = manager->Acquire("Thing", {7, 8, 9}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(fresh, nullptr);
    // Exactly one entry since the clear: releasing adds none, and the hand-out enables the object
    // once, after it has been moved.
    ASSERT_EQ(seen->places.size(), 1u);
    EXPECT_EQ(seen->places[0], Vector3(4, 5, 6));
    const auto& freshPlaces = fresh->GetComponent<EnabledAt>()->places;
    ASSERT_FALSE(freshPlaces.empty());
    // This list was never cleared and may still hold the enable from the fill, so only its last
    // entry is compared.
    EXPECT_EQ(freshPlaces.back(), Vector3(7, 8, 9));
}

TEST_F(ObjectPoolTest, ExhaustedPoolUnderEnforcedPoolingYieldsNullSilently) {
    MakeManager(true, false);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0)), nullptr);
    LogCapture logs;
    EXPECT_EQ(manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0)), nullptr);
    // Running out is an expected outcome in this mode: the caller must check for null, as nothing
    // is logged.
    EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(ObjectPoolTest, ExhaustedPoolWithoutEnforcementMakesAnUnpooledCopy) {
    MakeManager(false, false);
    for (int i = 0; i < 3; ++i)
        manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    GameObject* extra = manager->Acquire("Thing", {5, 0, 0}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(extra, nullptr);
    // The copy takes the requested pool name when a place is given, while the overload with only a
    // name leaves the template's clone name.
    EXPECT_EQ(extra->name(), "Thing");
    GameObject* unnamed = manager->Acquire("Thing");  // keeps the copy's own name
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->name(), "pool-thing(Clone)");
    Ref<GameObject> ref(extra);
    // The copy bears the pool's name, yet Release goes by membership and not by name, so it does
    // not become a fourth instance.
    manager->Release(extra);  // not one of the pool's: destroyed
    Tick();
    EXPECT_FALSE(ref);
}

TEST_F(ObjectPoolTest, ReleasingAForeignObjectUnderEnforcementThrows) {
    MakeManager(true, false);
    // Named like the pool on purpose: a matching name does not make an object one of its
    // instances.
    GameObject* stranger = GameObject::Create("Thing");
    LogCapture logs;
    EXPECT_THROW(manager->Release(stranger), Hushwell::HushwellPoolException);
    EXPECT_TRUE(logs.Contains("A pool overdraw has occured"));
    EXPECT_TRUE(logs.Contains("\"Enforce Pooling\""));
}

TEST_F(ObjectPoolTest, UnknownNamesDependOnAllowInstantiation) {
    MakeManager(false, false);
    LogCapture logs;
    // With neither a pool nor leave to instantiate, a request throws even though pooling is not
    // enforced. Releasing an unknown object, below, is quietly ignored instead.
    EXPECT_THROW(manager->Acquire("Nothing", {}, Quaternion(1, 0, 0, 0)),
                 Hushwell::HushwellPoolException);
    EXPECT_TRUE(logs.Contains("Object could not be acquired or instantiated!"));

    GameObject* loose = GameObject::Create("Loose");
    Ref<GameObject> ref(loose);
    manager->Release(loose);  // no pool by that name, instantiation not allowed: untouched
    Tick();
    EXPECT_TRUE(ref);
    manager->m_allowInstantiation = true;
    manager->Release(loose);
    Tick();
    EXPECT_FALSE(ref);
    // A template name acts as a resource path when instantiation is allowed.
    GameObject* byPath = manager->Acquire("pool-thing", {}, Quaternion(1, 0, 0, 0));
    // The only pool is called Thing, so this object was made straight from the template.
    ASSERT_NE(byPath, nullptr);
}

TEST_F(ObjectPoolTest, DoubleReleaseLeavesOneIdleInstance) {
    MakeManager(true, false);
    GameObject* a = manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    manager->Release(a);
    // If the second release listed the instance as idle again, both Acquire calls below would
    // return it, and two users would share one object.
    manager->Release(a);
    GameObject* first = manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    GameObject* second = manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

TEST_F(ObjectPoolTest, DelayedReleaseWaitsForGameTime) {
    MakeManager(true, false);
    GameObject* a = manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    manager->Release(a, 2.0f);
    RunFor(1.9f);
    EXPECT_TRUE(a->activeSelf());
    // Stopped game time must not count towards the delay: 1.9 s pass before the stop, 3 s during
    // it add nothing, and 0.15 s after it bring the total to 2.05 s, just over the 2 s asked for.
    Time::SetTimeScale(0);
    RunFor(3.0f);
    EXPECT_TRUE(a->activeSelf());
    Time::SetTimeScale(1);
    RunFor(0.15f);
    EXPECT_FALSE(a->activeSelf());
    // A release that has been carried out must also leave the waiting list.
    EXPECT_EQ(manager->PendingReleases(), 0u);
}

TEST_F(ObjectPoolTest, DetachedAcquireIsTopLevelAndReleaseReparents) {
    MakeManager(true, false);
    // Set after the pools were filled, so the instances start out inside the container and it is
    // Acquire that takes them out to the top level.
    manager->m_detach = true;
    GameObject* a = manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(a->transform()->parent(), nullptr);
    manager->Release(a);
    // The container is the instance's home even when it was handed out detached, so detached
    // objects do not pile up at the top level after use.
    EXPECT_EQ(a->transform()->parent(), manager->transform()->Find("Thing"));
}

TEST_F(ObjectPoolTest, MissingManagerOrLibraryFailsLoudly) {
    LogCapture logs;
    // MakeManager was not called, so there is no manager to find, and the lookup throws instead of
    // returning null.
    EXPECT_THROW(ObjectPoolManager::Instance(), Hushwell::HushwellPoolException);
    EXPECT_TRUE(logs.Contains("No Object Pool object found in scene"));
    auto* go = GameObject::Create("NoLib");
    auto* m = go->AddComponent<ObjectPoolManager>();
    // Start is called directly so that its exception reaches the test. The library pointer was
    // never set on this manager.
    EXPECT_THROW(m->Start(), Hushwell::HushwellPoolException);
    EXPECT_TRUE(logs.Contains("Pool Library is null"));
}

TEST_F(ObjectPoolTest, AddAndRemovePoolsAtRunTime) {
    MakeManager(true, false);
    // The manager is already running, so Add has to fill the new pool itself; the Acquire below
    // succeeds without a frame in between.
    manager->Add(ObjectTemplate("pool-thing"), "Added", 2);
    ASSERT_NE(manager->PoolLibrary()->Find("Added"), nullptr);
    EXPECT_EQ(manager->PoolLibrary()->Nodes().front()->Name(), "Added");  // re-sorted
    EXPECT_NE(manager->Acquire("Added", {}, Quaternion(1, 0, 0, 0)), nullptr);
    manager->Remove("Added");
    // Removing a name that has no pool does nothing; an exception here would fail the test.
    manager->Remove("NoSuchPool");
    EXPECT_EQ(manager->PoolLibrary()->Find("Added"), nullptr);
    // Destroyed instances leave at the end of the frame, so the container is checked for emptiness
    // only after it.
    Tick();
    EXPECT_NE(manager->transform()->Find("Added"), nullptr);  // its container stays
    EXPECT_EQ(manager->transform()->Find("Added")->childCount(), 0);
}

TEST_F(ObjectPoolTest, DisablingTheManagerDestroysEveryInstance) {
    MakeManager(true, false);
    GameObject* a = manager->Acquire("Thing", {}, Quaternion(1, 0, 0, 0));
    Ref<GameObject> ref(a);
    // One instance is in use and two are idle. The handle covers the one in use, and the child
    // count shows that the containers go as well, unlike after Remove.
    manager->SetEnabled(false);
    Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(manager->transform()->childCount(), 0);
}

}  // namespace
