/*
 * Exercises scene loading and template instantiation one frame at a time. A load first builds the
 * new scene out of sight; the end of a later Tick then makes it active, takes the old objects away
 * and wakes the new ones. The fixture registers two scenes and a template by name before each test
 * and unregisters them afterwards. Their Counter components record whether waking came after
 * wiring, and Holder puts off the switch of an async load.
 */
#include "engine/core/SceneSystem.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

class Counter : public Component {
public:
    // The counts are static so that they can still be read once the components are destroyed,
    // which is why SetUp must zero them for each test.
    static inline int awakes = 0;
    static inline int destroys = 0;
    int wired = 0;
    // Awake copies wired here. -1 means Awake has not run, 0 that it ran before the builder set
    // wired, and the builder's own value that it ran after.
    int seenWired = -1;
    void Awake() override {
        ++awakes;
        seenWired = wired;
    }
    void OnDestroy() override { ++destroys; }
};

class Built : public Component {};

// Holds a load back from LateFrame for as many frames as it is told, as a renderer still
// preparing for the new scene does.
class Holder : public SceneSystem {
public:
    int frames = 0;
    void LateFrame() override {
        // A hold covers a single frame, so it is requested again in each LateFrame until the count
        // is used up.
        if (frames > 0) {
            --frames;
            SceneManager::HoldActivationThisFrame();
        }
    }
};

class SceneLoadTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Counter::awakes = Counter::destroys = 0;
        SceneManager::RegisterScene("test-a", [](Scene& s) {
            auto* c = GameObject::Create("InA", &s)->AddComponent<Counter>();
            c->wired = 5;
        });
        SceneManager::RegisterScene("test-b", [](Scene& s) {
            GameObject::Create("InB")->AddComponent<Counter>();  // goes into the scene being built
            // Steps run after the builder, in frames of their own under an async load, so progress
            // has several points to be sampled at.
            s.AddLoadStep(1, [](Scene&) { GameObject::Create("Step1")->AddComponent<Built>(); });
            s.AddLoadStep(2, [](Scene&) { GameObject::Create("Step2")->AddComponent<Built>(); });
        });
        Templates::Register("test-thing", [](GameObject& root) {
            auto* c = root.AddComponent<Counter>();
            c->wired = 9;
            GameObject* child = GameObject::Create("Part");
            child->transform()->SetParent(root.transform(), false);
        });
    }
    void TearDown() override {
        SceneManager::UnregisterScene("test-a");
        SceneManager::UnregisterScene("test-b");
        Templates::Unregister("test-thing");
        RuntimeTest::TearDown();
    }
};

TEST_F(SceneLoadTest, LoadSwitchesAtEndOfFrameAndWakesAfterBuilding) {
    auto* old = GameObject::Create("Old");
    old->AddComponent<Counter>();
    Ref<GameObject> oldRef(old);
    // Restarted so that only components woken by the load are counted, not the one on Old.
    Counter::awakes = 0;

    ASSERT_TRUE(SceneManager::LoadScene("test-a"));
    EXPECT_EQ(Counter::awakes, 0);  // built, not yet active
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    Tick();
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(Counter::destroys, 1);
    auto* inA = GameObject::Find("InA");
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(inA->GetComponent<Counter>()->seenWired, 5);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test-a");
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndNothingChanges) {
    LogCapture logs;
    EXPECT_FALSE(SceneManager::LoadScene("nope"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("nope"), nullptr);
    EXPECT_TRUE(logs.Contains("not registered"));
}

TEST_F(SceneLoadTest, KeptObjectsSurviveLoads) {
    auto* keep = GameObject::Create("Keep");
    auto* child = GameObject::Create("KeepChild");
    child->transform()->SetParent(keep->transform());
    SceneManager::DontDestroyOnLoad(child);  // keeps its whole root
    SceneManager::LoadScene("test-a");
    Tick();
    // The second load starts with Keep already in the persistent scene, a different case from the
    // first.
    SceneManager::LoadScene("test-a");
    Tick();
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_NE(GameObject::Find("KeepChild"), nullptr);
    EXPECT_EQ(keep->scene(), SceneManager::PersistentScene());
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressAcrossFrames) {
    auto op = SceneManager::LoadSceneAsync("test-b");
    ASSERT_TRUE(op);
    std::vector<float> progress{op->progress()};
    int frames = 0;
    // The cap turns a load that never finishes into a failed assertion instead of an endless loop.
    while (!op->isDone() && frames < 20) {
        Tick();
        ++frames;
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(frames, 3);  // builder, two steps, then the switch
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_NE(GameObject::Find("Step1"), nullptr);
    EXPECT_NE(GameObject::Find("Step2"), nullptr);
    EXPECT_NE(GameObject::Find("InB"), nullptr);
}

TEST_F(SceneLoadTest, AsyncLoadWaitsForActivation) {
    auto op = SceneManager::LoadSceneAsync("test-a");
    op->allowSceneActivation = false;
    // Ten frames are more than the build needs, so what remains is the wait for permission:
    // progress stands at 0.9 until the flag is set.
    Tick(10);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Tick();
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneLoadTest, AHeldAsyncLoadSwitchesInOnceNothingHoldsItAndLoadSceneIsNeverHeld) {
    auto* holder = runtime->AddSystem<Holder>();
    holder->frames = 1;
    Tick();  // a hold with no load in progress is gone with its frame
    auto op = SceneManager::LoadSceneAsync("test-a");
    // Each of the five Ticks spends one hold, so the count is 0 at the sixth and the switch goes
    // through.
    holder->frames = 5;
    Tick(5);  // built in the first frame, then held
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("InA"), nullptr);

    // Holds are still being requested during the next Tick (3 goes down to 2), yet a LoadScene
    // switches in that same frame.
    holder->frames = 3;
    ASSERT_TRUE(SceneManager::LoadScene("test-b"));
    Tick();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "test-b");
}

TEST_F(SceneLoadTest, TimeSinceLevelLoadRestartsWithTheScene) {
    RunFor(1.0f);
    SceneManager::LoadScene("test-a");
    Tick();
    // Total time is now about 1.5 s, while the time since the load is only the last 0.5 s.
    RunFor(0.5f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 0.02f);
    EXPECT_GT(Time::time(), 1.4f);
}

TEST_F(SceneLoadTest, InstantiateWiresBeforeAwakeAndNamesTheCopy) {
    GameObject* go = Templates::Instantiate("test-thing", {1, 2, 3}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "test-thing(Clone)");
    // The template sets wired after AddComponent, so 9 shows that Awake waited for the template
    // function to finish.
    EXPECT_EQ(go->GetComponent<Counter>()->seenWired, 9);
    EXPECT_EQ(go->transform()->childCount(), 1);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 2.0f);

    LogCapture logs;
    EXPECT_EQ(Templates::Instantiate("no-such", {}, Quaternion(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(logs.Contains("no-such"));
}

}  // namespace
