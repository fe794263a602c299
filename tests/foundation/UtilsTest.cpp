/*
 * Exercises small engine utilities: two singleton bases, an observable list, an enum cycler, a
 * cooldown timer and a guarded callback call. The tests run on a runtime that they advance
 * themselves with Tick and RunFor, because scene loads, destruction and cooldowns only show their
 * effect after frames have passed. The fixture resets the on-demand singleton before each test and
 * registers a scene that builds its own service object, so that loading it twice produces a rival
 * copy.
 */
#include "game/Foundation/Utils/EnumGenerator.h"
#include "game/Foundation/Utils/MonoSingleton.h"
#include "game/Foundation/Utils/ObservableList.h"
#include "game/Foundation/Utils/SafetyAction.h"
#include "game/Foundation/Utils/Singleton.h"
#include "game/Foundation/Utils/Timer.h"
#include "support/TestRuntime.h"

using namespace Engine;
using namespace Quorvale::Utils;

namespace {

class Service : public Singleton<Service> {
public:
    int awakeBodies = 0;
    void Awake() override {
        Singleton<Service>::Awake();
        // A later copy also gets here after the base Awake, but Instance() is then still the first
        // one, so it leaves before the count. That is why awakeBodies stays 1 after the second
        // load.
        if (Instance() != this)
            return;
        ++awakeBodies;
    }
};

class Lazy : public MonoSingleton<Lazy> {};

// Declared and returned out of order (7, 1, 4), so an ascending cycle cannot come from simply
// repeating what AllValues returns.
enum class Three { C = 7, A = 1, B = 4 };
std::vector<Three> AllValues(Three) {
    return {Three::C, Three::A, Three::B};
}
enum class One { Only = 3 };
std::vector<One> AllValues(One) {
    return {One::Only};
}

class UtilsTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Instance() stays null once its object has been destroyed, so the state is put back
        // before each test to keep one test from deciding the next.
        MonoSingleton<Lazy>::ResetForTests();
        SceneManager::RegisterScene("with-service", [](Scene& s) {
            GameObject::Create("Service", &s)->AddComponent<Service>();
        });
    }
    void TearDown() override {
        SceneManager::UnregisterScene("with-service");
        RuntimeTest::TearDown();
    }
};

TEST_F(UtilsTest, SingletonKeepsTheFirstAndRemovesLaterCopiesWithTheirObject) {
    EXPECT_EQ(Service::Instance(), nullptr);  // nothing created on demand
    SceneManager::LoadScene("with-service");
    EXPECT_EQ(Service::Instance(), nullptr);  // built but not yet awake
    Tick();
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->scene(), SceneManager::PersistentScene());

    SceneManager::LoadScene("with-service");  // the scene comes again with its own copy
    Tick();
    Tick();
    EXPECT_EQ(Service::Instance(), first);
    // Counts objects, not components: the one left is the kept service, which shows that the
    // copy's whole GameObject went.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 1u);
    EXPECT_EQ(first->awakeBodies, 1);

    Object::Destroy(first->gameObject());  // a destroyed instance counts as absent
    Tick();
    EXPECT_EQ(Service::Instance(), nullptr);
    auto* newcomer = GameObject::Create("Again")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), newcomer);
}

TEST_F(UtilsTest, MonoSingletonIsMadeOnDemandAndStaysGoneOnceDestroyed) {
    Lazy* a = Lazy::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Lazy");
    EXPECT_EQ(Lazy::Instance(), a);
    EXPECT_FALSE(Lazy::IsLive());
    Object::Destroy(a->gameObject());
    Tick();
    EXPECT_EQ(Lazy::Instance(), nullptr);
    EXPECT_TRUE(Lazy::IsLive());  // reports the destroyed flag, as callers expect
}

TEST_F(UtilsTest, ObservableListRaisesAroundChanges) {
    ObservableList<int> list;
    std::vector<std::size_t> sizesSeenOnAdd;
    int removed = 0;
    int owner = 0;
    list.Added.Subscribe(&owner, [&] { sizesSeenOnAdd.push_back(list.size()); });
    list.Removed.Subscribe(&owner, [&] { ++removed; });
    list.Add(5);
    list.Add(6);
    // The handler reads the size during the event and sees 0, then 1, so Added is raised before
    // the element is in the list.
    EXPECT_EQ(sizesSeenOnAdd, (std::vector<std::size_t>{0, 1}));
    list.Add(5);
    // The list is 5, 6, 5 here; dropping the first 5 leaves 6, 5.
    list.Remove(5);
    EXPECT_EQ(list, (std::vector<int>{6, 5}));  // first occurrence only
    list.Remove(42);                            // absent: still reported
    EXPECT_EQ(removed, 2);
}

TEST_F(UtilsTest, EnumGeneratorCyclesInAscendingOrder) {
    EnumGenerator<Three> gen;
    std::vector<Three> got;
    got.reserve(5);
    for (int i = 0; i < 5; ++i)
        got.push_back(gen.GetNext());
    EXPECT_EQ(got, (std::vector<Three>{Three::A, Three::B, Three::C, Three::A, Three::B}));
    // Walking the values does not move the cycle.
    EXPECT_EQ(gen.GetEnumerator().size(), 3u);
    // Five calls ended on B, so C comes next even though GetEnumerator was used in between.
    EXPECT_EQ(gen.GetNext(), Three::C);
    EnumGenerator<One> one;
    EXPECT_EQ(one.GetNext(), One::Only);
    EXPECT_EQ(one.GetNext(), One::Only);
}

TEST_F(UtilsTest, TimerCountsGameTime) {
    auto* t = GameObject::Create("T")->AddComponent<Timer>();
    EXPECT_TRUE(t->Ready());  // cooldown 0
    t->SetCooldown(2);
    EXPECT_FALSE(t->Ready());
    RunFor(1.0f);
    // With the scale at 0 these five seconds add nothing: the timer holds 1.0 s, and the later 1.1
    // s brings it to 2.1, past the cooldown of 2.
    Time::SetTimeScale(0);
    RunFor(5.0f);
    EXPECT_FALSE(t->Ready());
    Time::SetTimeScale(1);
    RunFor(1.1f);
    EXPECT_TRUE(t->Ready());
    RunFor(3.0f);
    EXPECT_TRUE(t->Ready());  // stays ready until reset
    t->Reset();
    EXPECT_FALSE(t->Ready());
}

TEST_F(UtilsTest, SafeInvokeSkipsUnsetCallbacks) {
    int calls = 0;
    // Calling an empty std::function directly would throw std::bad_function_call. The two set
    // callbacks add 1 and 10, which gives the 11 checked below.
    SafetyAction::SafeInvoke(std::function<void()>{});
    SafetyAction::SafeInvoke(std::function<void()>([&] { ++calls; }));
    SafetyAction::SafeInvoke<int>(std::function<void(int)>([&](int v) { calls += v; }), 10);
    SafetyAction::SafeInvoke<int, int>(std::function<void(int, int)>{}, 1, 2);
    EXPECT_EQ(calls, 11);
}

}  // namespace
