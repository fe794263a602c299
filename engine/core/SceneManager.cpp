/*
 * Keeps a table of scene builders and carries one pending load at a time from request to switch. A
 * load fills a staging scene by running its builder and then its load steps, either within the
 * LoadScene call or one piece per frame for LoadSceneAsync. EndFrame later swaps the finished
 * staging scene in for the active one. The pending load sits in the current Runtime, so a new
 * request replaces an unfinished one.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <utility>

#include "engine/core/BackgroundFileWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadState.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

Scene*& DefaultCreateScene();  // GameObject.cpp

namespace {
std::map<std::string, SceneManager::Builder>& Registry() {
    // Created on first use, so registering from another file's static initializer doesn't depend
    // on initialization order.
    static std::map<std::string, SceneManager::Builder> r;
    return r;
}
Event<Scene&>& LoadedEvent() {
    static Event<Scene&> e;
    return e;
}
bool g_holdActivation = false;  // for the end of this frame only

// Objects created while a builder or load step runs go into the scene being built.
class BuildTarget {
public:
    // The earlier target is put back on destruction, so a build started inside another one returns
    // to the outer scene.
    explicit BuildTarget(Scene* s) : previous_(DefaultCreateScene()) { DefaultCreateScene() = s; }
    ~BuildTarget() { DefaultCreateScene() = previous_; }

private:
    Scene* previous_;
};
}  // namespace

bool SceneManager::RegisterScene(const std::string& name, Builder builder) {
    if (name.empty() || !builder) {
        Log::Error("Scene '" + name + "' refused: it needs a name and a builder");
        return false;
    }
    if (!Registry().emplace(name, std::move(builder)).second) {
        Log::Error("Scene '" + name +
                   "' is already registered; the second registration is refused");
        return false;
    }
    return true;
}

void SceneManager::UnregisterScene(const std::string& name) {
    Registry().erase(name);
}

bool SceneManager::HasScene(const std::string& name) {
    return Registry().count(name) > 0;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> out;
    for (auto& [n, b] : Registry())
        out.push_back(n);
    return out;
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}
Scene* SceneManager::PersistentScene() {
    return Runtime::Current().persistentScene();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    Runtime& rt = Runtime::Current();
    // The persistent scene comes first; a scene still being staged is not listed.
    return {rt.persistentScene(), rt.activeScene()};
}

Scene* SceneManager::SceneBeingLoaded() {
    Runtime& rt = Runtime::Current();
    return rt.load_ ? rt.load_->staging.get() : nullptr;
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return LoadedEvent();
}

struct SceneLoader {
    // Checks the name and prepares staging without touching the runtime, so a request for an
    // unknown name leaves a load in progress alone.
    static std::unique_ptr<Runtime::LoadState> BeginLoad(const std::string& name) {
        auto it = Registry().find(name);
        if (it == Registry().end()) {
            Log::Error("Scene '" + name + "' is not registered");
            return nullptr;
        }
        auto st = std::make_unique<Runtime::LoadState>();
        st->staging = std::make_unique<Scene>(name);
        // Keeps Awake queued throughout the build, even between build scopes, until the switch
        // activates the scene.
        st->staging->loaded_ = false;
        return st;
    }

    static void RunBuilder(Runtime::LoadState& st) {
        BuildTarget target(st.staging.get());
        auto it = Registry().find(st.staging->name());
        // Looked up again because an async load gets here in a later frame, when the name may have
        // been unregistered.
        if (it != Registry().end())
            it->second(*st.staging);
        st.builderRan = true;
        // The builder itself counts as weight 1, which also keeps the total above zero. With steps
        // weighing 2 and 1 the total is 4, so progress is 0.9 * 1/4 = 0.225 after the builder and
        // 0.675 after the first step.
        st.totalWeight = 1;
        for (auto& [w, fn] : st.staging->loadSteps_)
            st.totalWeight += w;
        st.doneWeight = 1;
    }

    static void RunStep(Runtime::LoadState& st) {
        auto& steps = st.staging->loadSteps_;
        if (st.nextStep >= steps.size())
            return;
        BuildTarget target(st.staging.get());
        auto& [w, fn] = steps[st.nextStep++];
        fn(*st.staging);
        st.doneWeight += w;
    }

    static std::size_t StepCount(const Runtime::LoadState& st) {
        return st.staging->loadSteps_.size();
    }
    static void Activate(Scene& s) { s.Activate(); }
};

bool SceneManager::LoadScene(const std::string& name) {
    auto st = SceneLoader::BeginLoad(name);
    if (!st)
        return false;
    SceneLoader::RunBuilder(*st);
    // All steps finish within this call; just the switch is left for EndFrame.
    while (st->nextStep < SceneLoader::StepCount(*st))
        SceneLoader::RunStep(*st);
    Runtime::Current().load_ = std::move(st);  // replaces any load still in progress
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto st = SceneLoader::BeginLoad(name);
    if (!st)
        return nullptr;
    // An operation exists for async loads alone; EndFrame takes a null one to mean the switch
    // can't be held back.
    st->op = std::make_shared<AsyncOperation>();
    auto op = st->op;
    Runtime::Current().load_ = std::move(st);
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->IsAlive())
        return;
    // The move is made on the root, even when go is a child deep in the hierarchy.
    Transform* root = go->transform()->root();
    root->gameObject()->MoveToScene(Runtime::Current().persistentScene());
}

void SceneManager::Advance() {
    auto& st = *Runtime::Current().load_;
    // One piece of work per call: the builder first, then a single step each time.
    if (!st.builderRan)
        SceneLoader::RunBuilder(st);
    else
        SceneLoader::RunStep(st);
    if (st.op)
        st.op->progress_ = 0.9f * (st.doneWeight / st.totalWeight);
}

void SceneManager::HoldActivationThisFrame() {
    g_holdActivation = true;
}

void SceneManager::EndFrame() {
    Runtime& rt = Runtime::Current();
    // Read and reset before the early returns, so a hold never leaks into a later frame, even when
    // no load is pending.
    const bool hold = std::exchange(g_holdActivation, false);
    if (!rt.load_)
        return;
    auto& st = *rt.load_;
    // An async load with two steps spends three calls in Advance (builder, step, step) and can
    // switch on the fourth at the earliest.
    const bool built = st.builderRan && st.nextStep >= SceneLoader::StepCount(st);
    if (!built) {
        Advance();
        return;  // the switch happens in a later frame
    }
    if (st.op && (!st.op->allowSceneActivation || hold)) {
        st.op->progress_ = 0.9f;
        return;
    }
    // Taken out of the runtime before any callbacks run, so a load requested by a destructor, an
    // Awake or a listener is stored as a fresh one and survives this switch.
    auto load = std::move(rt.load_);
    // A scene change is a pause the player expects: what was saved lands before the new scene
    // reads anything.
    FlushAllFileWrites();
    // Swap scenes: the old one goes with all its objects, the new one wakes up.
    std::unique_ptr<Scene> old = std::move(rt.active_);
    // The new scene is installed before the old one is torn down, so teardown code asking for the
    // active scene already gets the new one.
    rt.active_ = std::move(load->staging);
    Runtime::NoteScenesChange();
    if (old)
        old->DestroyAll();
    old.reset();
    // Stamped before activation, so timeSinceLevelLoad starts from 0 when the new scene's Awake
    // calls run.
    Time::S().levelLoadTime = Time::S().time;
    SceneLoader::Activate(*rt.active_);
    // Queued Awake calls have run by now. The operation reads as done before completed is raised,
    // and sceneLoaded listeners come after that.
    if (load->op) {
        load->op->progress_ = 1.0f;
        load->op->done_ = true;
        load->op->completed.Raise();
    }
    LoadedEvent().Raise(*rt.active_);
}

}  // namespace Engine
