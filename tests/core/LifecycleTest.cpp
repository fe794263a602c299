/*
 * Checks when the runtime calls the hooks of components and scene systems, and when destroyed
 * objects really go away. Tests build objects, step frames with Tick or RunFor, and compare what
 * the hooks left behind: Recorder writes each call to a shared log, other helpers keep counters or
 * a captured value. The log is cleared between steps, so a comparison covers just the hooks since
 * the last clear. The last part makes hooks throw and checks that the frame carries on.
 */
#include <string>
#include <vector>

#include "support/TestRuntime.h"

using namespace Engine;

namespace {
// Outlives a single test, so the LifecycleTest fixture empties it in SetUp; an expectation on the
// whole log would otherwise see entries of an earlier test.
std::vector<std::string> g_log;

class Recorder : public Component {
public:
    explicit Recorder(std::string i = "r", bool fixed = true) : id(std::move(i)), logFixed(fixed) {}
    std::string id;
    // False keeps FixedUpdate out of the log, for a test whose expected list should not depend on
    // whether a physics step fell into the frame.
    bool logFixed;
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void FixedUpdate() override {
        if (logFixed)
            g_log.push_back(id + ".FixedUpdate");
    }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class Spawner : public Component {
public:
    Recorder* spawned = nullptr;
    void Update() override {
        // Adds one recorder only; without the check every further Update would add another and
        // spoil the log of the second frame.
        if (!spawned) {
            spawned = gameObject()->AddComponent<Recorder>("late", false);
        }
    }
};

class Wired : public Component {
public:
    // Tells three cases apart: -1 means Awake has not run, 0 that it ran before the field was set,
    // 42 that it ran afterwards.
    int valueSeenInAwake = -1;
    int value = 0;
    void Awake() override { valueSeenInAwake = value; }
};

class LifecycleTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        g_log.clear();
    }
};

TEST_F(LifecycleTest, CreationEnablesAtOnceAndFirstFrameRunsBeforeUpdate) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();

    // 0.025 s: one physics step runs this frame, but the component has not had its first
    // frame yet, so no FixedUpdate before Start.
    Tick(1, 0.025f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    g_log.clear();

    // Start ran in the previous tick, so this frame's physics step now reaches the component.
    Tick(1, 0.02f);  // physics steps come before Update
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsOnTheNextFrame) {
    auto* go = GameObject::Create("A");
    auto* spawner = go->AddComponent<Spawner>();
    Tick();  // Spawner's first Update adds the recorder
    ASSERT_NE(spawner->spawned, nullptr);
    // Awake and OnEnable ran inside AddComponent. LateUpdate is missing although it comes later in
    // the same frame than the Update that added the recorder: a newcomer sits out the whole frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_log.clear();
    Tick();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreWired) {
    Scene* scene = runtime->activeScene();
    Wired* w;
    {
        // Awake waits for the end of this block. Without the scope it would run inside
        // AddComponent, before value is assigned, and capture 0.
        SceneBuildScope scope(*scene);
        w = GameObject::Create("W")->AddComponent<Wired>();
        w->value = 42;
        EXPECT_EQ(w->valueSeenInAwake, -1);
    }
    EXPECT_EQ(w->valueSeenInAwake, 42);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    auto* go = GameObject::Create("A");
    // Must come before AddComponent: on an active object the recorder would awake at once.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty());
    Tick();
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndKeepsTheirOwnFlag) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>("c");
    g_log.clear();
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
    g_log.clear();
    // The child's own flag was never cleared, so switching the parent on is enough. Awake is not
    // repeated.
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartWaitsForEnable) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    // Awake and OnEnable have already run by now, but no frame has, so Start is still owed when
    // the component is enabled again.
    r->SetEnabled(false);
    g_log.clear();
    Tick(3);
    EXPECT_TRUE(g_log.empty());
    r->SetEnabled(true);
    Tick();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* pr = parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    // A Ref turns false once its object is gone. The raw pointers must not be used after the Tick
    // that carries out the destruction.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> recRef(pr);
    Tick();
    g_log.clear();

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there during this frame
    EXPECT_TRUE(recRef);
    EXPECT_TRUE(g_log.empty());
    Tick();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(GameObject::Find("P"), nullptr);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    // Both recorders were disabled and destroyed exactly once.
    int disables = 0, destroys = 0;
    // Each match adds 1 and other hooks add 0, so the totals are 2 when p and c each got the call
    // once. The order between parent and child is left open.
    for (auto& s : g_log) {
        disables += s.ends_with(".OnDisable");
        destroys += s.ends_with(".OnDestroy");
    }
    EXPECT_EQ(disables, 2);
    EXPECT_EQ(destroys, 2);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    auto* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    // Due after 1.0 s of game time: 0.9 s is too early, the 5 s at scale 0 add nothing, and the
    // last 0.2 s bring the sum to 1.1 s.
    Object::Destroy(go, 1.0f);
    RunFor(0.9f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    RunFor(5.0f);
    EXPECT_TRUE(ref);  // stopped game time holds it
    Time::SetTimeScale(1);
    RunFor(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // Given a component instead of its object, Destroy removes just that component, again at the
    // end of the frame.
    Object::Destroy(r);
    Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(LifecycleTest, QuitReachesEveryAwakeComponent) {
    struct Quitter : Component {
        int* count;
        explicit Quitter(int* c) : count(c) {}
        void OnApplicationQuit() override { ++*count; }
    };
    int count = 0;
    GameObject::Create("A")->AddComponent<Quitter>(&count);
    auto* keep = GameObject::Create("B");
    keep->AddComponent<Quitter>(&count);
    // Keeps B across scene loads, so a count of 2 shows that quitting reaches kept objects as well
    // as those of the active scene.
    SceneManager::DontDestroyOnLoad(keep);
    // No Tick has run, so neither component has had Start; having been awoken is enough to be told
    // of the quit.
    runtime->Quit();
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(runtime->quitRequested());
}

}  // namespace

namespace {

class CountingSystem : public Engine::SceneSystem {
public:
    int* frames;
    explicit CountingSystem(int* f) : frames(f) {}
    void LateFrame() override { ++*frames; }
};

class AddingSystem : public Engine::SceneSystem {
public:
    int* later;
    explicit AddingSystem(int* l) : later(l) {}
    // Runs on every pass, but only the first call creates the system; later calls find the
    // existing one.
    void LateFrame() override { Engine::Runtime::Current().GetOrAddSystem<CountingSystem>(later); }
};

using SystemPassTest = TestSupport::RuntimeTest;

TEST_F(SystemPassTest, SystemAddedFromAHookJoinsFromTheNextPass) {
    int frames = 0;
    runtime->AddSystem<AddingSystem>(&frames);
    Tick();  // adds the counting system while the systems are being stepped
    EXPECT_EQ(frames, 0);
    Tick(2);
    // Two passes, two counts. Joining during the first pass would give 3 here, and so would adding
    // a second system on the next pass.
    EXPECT_EQ(frames, 2);
}

}  // namespace

namespace {

// Throws from the one hook whose name it was given; its other hooks return normally.
class Thrower : public Engine::Component {
public:
    explicit Thrower(const char* where) : where_(where) {}
    int updates = 0;
    void Awake() override { Maybe("Awake"); }
    void Start() override { Maybe("Start"); }
    void Update() override {
        ++updates;
        Maybe("Update");
    }
    void OnDestroy() override { Maybe("OnDestroy"); }

private:
    void Maybe(const char* hook) {
        if (std::string(hook) == where_)
            throw std::runtime_error(std::string("boom in ") + hook);
    }
    std::string where_;
};

class Counter2 : public Engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

using HookExceptionTest = TestSupport::RuntimeTest;

TEST_F(HookExceptionTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    for (const char* hook : {"Awake", "Start", "Update", "OnDestroy"}) {
        // A fresh capture per round, so the message found below belongs to this hook.
        Engine::LogCapture logs;
        auto* go = Engine::GameObject::Create(std::string("T-") + hook);
        go->AddComponent<Thrower>(hook);
        // Shares the object with the thrower and is added after it, so it shows whether a throw
        // cuts off what follows.
        Engine::Ref<Counter2> after(go->AddComponent<Counter2>());
        Tick(3);
        EXPECT_GT(after->updates, 0) << hook;
        Engine::Object::Destroy(go);
        Tick();
        EXPECT_FALSE(after) << "destroyed with its object despite the throw in " << hook;
        // For "Update" the expected text is: Exception in Update of 'T-Update': boom in Update.
        EXPECT_TRUE(logs.Contains(std::string("Exception in ") + hook + " of 'T-" + hook +
                                  "': boom in " + hook))
            << hook;
    }
    // The component after a throwing one still gets its updates.
    auto* go = Engine::GameObject::Create("Pair");
    go->AddComponent<Thrower>("Update");
    auto* after = go->AddComponent<Counter2>();
    Tick(5);
    // One update per tick. If a throw ended the pass over the object's components, the count would
    // fall short of 5.
    EXPECT_EQ(after->updates, 5);
}

}  // namespace
