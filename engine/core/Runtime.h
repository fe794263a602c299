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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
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

    // All components of type T on objects in loaded scenes, in scene order (the kept objects
    // first, then by creation, then component order). A type's first lookup walks the scenes;
    // from then on its list follows every component that joins or leaves them (added or
    // removed, its object made, destroyed or moved to another scene) and is walked again only
    // when the scenes switch. Being active and alive is checked on every call.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // Builds the lists of these types now (behind a load, at a start), so that their first
    // lookups in play cost no walk of the scenes.
    template <class... Ts>
    void PrepareTypeLists() const {
        (TypeEntries<Ts>(), ...);
    }
    // How many times a type list was walked from the scenes (first lookups, scene switches).
    std::uint64_t typeListWalks() const { return typeListWalks_; }
    // Calls fn(const GameObject&) for the live objects of the loaded scenes (the kept ones
    // first) until it returns true.
    template <class Fn>
    void ForEachLoadedObject(bool includeInactive, Fn fn) const;

    // Told of a component joining or leaving a scene (added to or removed from its object, its
    // object adopted or released by a scene): the type lists of the runtime that shows that
    // scene take it in or let it go in place.
    static void NoteComponentAdded(Component* c);
    static void NoteComponentRemoved(const Component* c);
    // Told when whole scenes come or go: every type list is walked again.
    static void NoteScenesChange() { ++scenesVersion_; }
    // A rising count that orders objects in a scene and components on an object.
    static std::uint64_t NextOrder() { return ++order_; }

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

    // One kind of type lookup, process-wide: the cast to the looked-for type.
    struct TypeSlot {
        void* (*cast)(Component*);
    };
    // Where an entry stands in scene order: the kept scene before the active one, then the
    // object's and the component's order.
    struct TypeKey {
        std::uint64_t object, component;
        friend bool operator<(const TypeKey& a, const TypeKey& b) {
            return a.object != b.object ? a.object < b.object : a.component < b.component;
        }
    };
    struct TypeEntry {
        const GameObject* go;
        const Component* component;
        void* typed;  // the component as the looked-for type
        TypeKey key;
    };
    struct TypeList {
        std::uint64_t scenesVersion = 0;
        bool built = false;
        std::vector<TypeEntry> entries;
        // What the cast gives for each concrete component class met so far (the offset of the
        // looked-for type in it, or kNoMatch): a rebuild asks `cast` once per class, not once
        // per component, so a walk of a big scene costs a lookup per component.
        static constexpr std::ptrdiff_t kNoMatch = PTRDIFF_MIN;
        std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        const std::type_info* lastType = nullptr;
        std::ptrdiff_t lastOffset = kNoMatch;
        void* Cast(Component* c, void* (*cast)(Component*));
    };
    static std::vector<TypeSlot>& TypeSlots();
    static int AddTypeSlot(void* (*cast)(Component*));
    // The key of a component of one of this runtime's scenes; false for any other scene.
    bool KeyOf(const Component* c, TypeKey& key) const;
    bool Current(const TypeList& list) const {
        return list.built && list.scenesVersion == scenesVersion_;
    }
    template <class T>
    static int TypeSlotOf();
    template <class T>
    const std::vector<TypeEntry>& TypeEntries() const;
    static bool Listable(const TypeEntry& e, bool includeInactive);
    static inline std::uint64_t scenesVersion_ = 0;
    static inline std::uint64_t order_ = 0;
    static constexpr std::uint64_t kActiveSceneBit = std::uint64_t{1} << 63;
    mutable std::vector<TypeList> typeLists_;
    mutable std::uint64_t typeListWalks_ = 0;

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
int Runtime::TypeSlotOf() {
    static const int slot =
        AddTypeSlot([](Component* c) -> void* { return static_cast<void*>(dynamic_cast<T*>(c)); });
    return slot;
}

template <class T>
const std::vector<Runtime::TypeEntry>& Runtime::TypeEntries() const {
    const int slot = TypeSlotOf<T>();
    if (typeLists_.size() <= static_cast<std::size_t>(slot))
        typeLists_.resize(static_cast<std::size_t>(slot) + 1);
    TypeList& list = typeLists_[static_cast<std::size_t>(slot)];
    if (Current(list))
        return list.entries;
    void* (*cast)(Component*) = TypeSlots()[static_cast<std::size_t>(slot)].cast;
    list.entries.clear();
    std::uint64_t sceneBit = 0;
    for (const Scene* s : {persistent_.get(), active_.get()}) {
        if (s)
            for (auto& go : s->objects())
                for (auto& c : go->components())
                    if (void* t = list.Cast(c.get(), cast))
                        list.entries.push_back(
                            {go.get(), c.get(), t, {sceneBit | go->order_, c->order_}});
        sceneBit = kActiveSceneBit;
    }
    list.built = true;
    list.scenesVersion = scenesVersion_;
    ++typeListWalks_;
    return list.entries;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const TypeEntry& e : TypeEntries<T>())
        if (Listable(e, includeInactive))
            out.push_back(static_cast<T*>(e.typed));
    return out;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (const TypeEntry& e : TypeEntries<T>())
        if (Listable(e, includeInactive))
            return static_cast<T*>(e.typed);
    return nullptr;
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
template <class... Ts>
void PrepareTypeLists() {
    Runtime::Current().PrepareTypeLists<Ts...>();
}

}  // namespace Engine
