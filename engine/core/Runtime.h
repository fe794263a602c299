#pragma once
// The game runtime: scenes, the component update lists, timed routines, the clock and the
// frame loop. One is current at a time; tests create their own and drive Tick by hand.
//
// One Tick(realDelta):
//  1. EarlyFrame of every system (input is polled, pointer events go to the UI).
//  2. Fixed steps: accumulator += scaled delta; while >= fixedDeltaTime: FixedUpdate on all,
//     routines waiting for the physics step, then FixedStep of the systems (world steps,
//     triggers dispatched). Time scale 0 runs no step.
//  3. Start for components enabled since the last frame, Update on all, then routines
//     waiting a frame, game seconds, real seconds or a condition.
//  4. LateUpdate, then LateFrame of the systems (animation, tweens, layout, render, audio).
//  5. End of frame: pending destroys; a finished scene load switches scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/SystemList.h"

namespace Engine {

class Component;
class GameObject;
class Object;
class Scene;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    void Tick(float realDelta);
    // Calls OnApplicationQuit on every component and marks the runtime as quitting.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    RoutineScheduler& routines() { return routines_; }

    template <class T, class... A>
    T* AddSystem(A&&... args) {
        return systems_.Add<T>(std::forward<A>(args)...);
    }
    template <class T>
    T* GetSystem() const {
        return systems_.Get<T>();
    }
    template <class T, class... A>
    T* GetOrAddSystem(A&&... args) {
        return systems_.GetOrAdd<T>(std::forward<A>(args)...);
    }

    // Scenes: index 0 is the scene of objects kept across loads, the last is active.
    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }

    std::size_t updateCount() const { return update_.size(); }

    // All components of type T on objects in loaded scenes.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // Calls fn(const GameObject&) for the live objects of the loaded scenes (the kept ones
    // first) until it returns true.
    template <class Fn>
    void ForEachLoadedObject(bool includeInactive, Fn fn) const;

private:
    friend class Component;
    friend class Object;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;

    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };

    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void QueueStart(Component* c);
    void RemoveFromStart(Component* c);
    void RequestDestroy(Object* obj, float delay);
    void TeardownComponent(Component* c);
    void ProcessDestroys();
    void RunFixedSteps();
    void RunStarts();
    template <class Fn>
    void ForEachSystem(Fn fn);
    static void Compact(std::vector<Component*>& list, int Component::*slot, bool& dirty);

    RoutineScheduler routines_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    SystemList systems_;

    std::vector<Component*> update_, late_, fixed_, start_;
    bool updateDirty_ = false, lateDirty_ = false, fixedDirty_ = false, startDirty_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
    std::vector<SceneSystem*> systemPass_;
    int systemPassDepth_ = 0;

public:
    // Scene-manager bookkeeping (pending loads), opaque here.
    struct LoadState;
    std::unique_ptr<LoadState> load_;
};

}  // namespace Engine

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

template <class Fn>
void Runtime::ForEachLoadedObject(bool includeInactive, Fn fn) const {
    for (const Scene* s : {persistent_.get(), active_.get()}) {
        if (!s)
            continue;
        for (auto& go : s->objects()) {
            if (!go->IsAlive() || go->IsDestroyRequested())
                continue;
            if (!includeInactive && !go->activeInHierarchy())
                continue;
            if (fn(*go))
                return;
        }
    }
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachLoadedObject(includeInactive, [&out](const GameObject& go) {
        for (T* c : go.GetComponents<T>())
            out.push_back(c);
        return false;
    });
    return out;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachLoadedObject(includeInactive, [&found](const GameObject& go) {
        found = go.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

// Free-function lookups in the style game code expects.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace Engine
