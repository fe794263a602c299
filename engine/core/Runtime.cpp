/*
 * Runs the game frame by frame: Tick advances the clock, calls systems, component hooks and
 * routines in a fixed order, and ends with queued destroys and scene switches. Components wait in
 * the start list first; RunStarts moves them to the update lists, where each remembers its slot.
 * Removal leaves a null hole that Compact closes after the loop, so hooks may add and remove
 * components during a walk. Lookups by type use sorted lists, patched as components come and go
 * and rebuilt once the scene version changes. Runtimes nest: a new one becomes current until it
 * ends.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BackgroundFileWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
Runtime* g_runtime = nullptr;
}

Runtime::Runtime() : previous_(g_runtime) {
    g_runtime = this;
    NoteScenesChange();
    Time::Reset();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    active_ = std::make_unique<Scene>("Untitled");
}

Runtime::~Runtime() {
    // The scenes are emptied while routines_, systems_ and the current pointer still stand,
    // because component teardown stops routines and runs hooks.
    load_.reset();
    if (active_)
        active_->DestroyAll();
    if (persistent_)
        persistent_->DestroyAll();
    active_.reset();
    persistent_.reset();
    routines_.Clear();
    systems_.Clear();
    NoteScenesChange();
    FlushAllFileWrites();  // what the torn-down components saved
    g_runtime = previous_;
}

Runtime& Runtime::Current() {
    if (!g_runtime) {
        Log::Error("No runtime exists; creating one");
        static Runtime fallback;
    }
    return *g_runtime;
}

bool Runtime::HasCurrent() {
    return g_runtime != nullptr;
}

std::vector<Runtime::TypeSlot>& Runtime::TypeSlots() {
    static std::vector<TypeSlot> slots;
    return slots;
}

int Runtime::AddTypeSlot(void* (*cast)(Component*)) {
    auto& slots = TypeSlots();
    slots.push_back({cast});
    return static_cast<int>(slots.size()) - 1;
}

bool Runtime::KeyOf(const Component* c, TypeKey& key) const {
    const GameObject* go = c->gameObject();
    if (!go || !go->scene_)
        return false;
    if (go->scene_ == active_.get())
        key = {kActiveSceneBit | go->order_, c->order_};
    else if (go->scene_ == persistent_.get())
        key = {go->order_, c->order_};
    else
        return false;  // a scene being built behind a load, or another runtime's
    return true;
}

void Runtime::NoteComponentAdded(Component* c) {
    // Objects join the end of their scene and components the end of their object, so an
    // entry almost always goes last; the search places the rest (an object moved to the kept
    // scene, a component added to an older object).
    for (Runtime* rt = g_runtime; rt; rt = rt->previous_) {
        TypeKey key;
        if (!rt->KeyOf(c, key))
            continue;
        const auto& slots = TypeSlots();
        for (std::size_t i = 0; i < rt->typeLists_.size(); ++i) {
            TypeList& list = rt->typeLists_[i];
            // A stale list is left alone, as its next lookup walks the scenes anyway.
            if (!rt->Current(list))
                continue;
            void* t = list.Cast(c, slots[i].cast);
            if (!t)
                continue;
            auto& e = list.entries;
            auto at = e.end();
            // With keys 3, 7 and 9 present, 10 is appended and 8 is inserted before 9.
            if (!e.empty() && key < e.back().key)
                at = std::upper_bound(
                    e.begin(), e.end(), key,
                    [](const TypeKey& k, const TypeEntry& x) { return k < x.key; });
            e.insert(at, TypeEntry{c->gameObject(), c, t, key});
        }
        return;
    }
}

// Must run while the component still has its object and the object its scene: KeyOf needs both,
// and without a key the entries of the leaving component stay in the lists.
void Runtime::NoteComponentRemoved(const Component* c) {
    for (Runtime* rt = g_runtime; rt; rt = rt->previous_) {
        TypeKey key;
        if (!rt->KeyOf(c, key))
            continue;
        for (TypeList& list : rt->typeLists_) {
            if (!rt->Current(list))
                continue;
            auto& e = list.entries;
            auto at =
                std::lower_bound(e.begin(), e.end(), key,
                                 [](const TypeEntry& x, const TypeKey& k) { return x.key < k; });
            if (at != e.end() && at->component == c)
                e.erase(at);
        }
        return;
    }
}

// Gets the pointer by adding a remembered offset, since components of one class hold the
// looked-for type at the same place. The class of the last call is kept apart so that runs of one
// class skip the map. An offset of 0 is a normal match, hence the separate kNoMatch.
void* Runtime::TypeList::Cast(Component* c, void* (*cast)(Component*)) {
    const std::type_info* type = &typeid(*c);
    if (type != lastType) {
        auto [it, fresh] = offsets.try_emplace(type, kNoMatch);
        if (fresh)
            if (void* t = cast(c))
                it->second = static_cast<char*>(t) - reinterpret_cast<char*>(c);
        lastType = type;
        lastOffset = it->second;
    }
    return lastOffset == kNoMatch ? nullptr : reinterpret_cast<char*>(c) + lastOffset;
}

bool Runtime::Listable(const TypeEntry& e, bool includeInactive) {
    return e.go->IsAlive() && !e.go->IsDestroyRequested() &&
           (includeInactive || e.go->activeInHierarchy()) && !e.component->destroyedCalled_;
}

template <class Fn>
void Runtime::ForEachSystem(Fn fn) {
    // Walk a snapshot: a hook may add systems (they join from the next pass on).
    std::vector<SceneSystem*> local;
    // Only the outermost pass uses the member buffer; a pass started from within a hook would
    // overwrite the one being walked.
    std::vector<SceneSystem*>& pass = systemPassDepth_ == 0 ? systemPass_ : local;
    pass.clear();
    systems_.CollectInto(pass);
    for (Scene* sc : {persistent_.get(), active_.get()})
        if (sc)
            sc->systems_.CollectInto(pass);
    ++systemPassDepth_;
    for (SceneSystem* s : pass)
        fn(*s);
    --systemPassDepth_;
}

void Runtime::AddToLists(Component* c) {
    auto add = [c](std::vector<Component*>& list, int& slot) {
        if (slot >= 0)
            return;
        slot = static_cast<int>(list.size());
        list.push_back(c);
    };
    if (c->hooks_ & Component::HookUpdate)
        add(update_, c->updateSlot_);
    if (c->hooks_ & Component::HookLateUpdate)
        add(late_, c->lateSlot_);
    if (c->hooks_ & Component::HookFixedUpdate)
        add(fixed_, c->fixedSlot_);
}

void Runtime::RemoveFromLists(Component* c) {
    auto remove = [](std::vector<Component*>& list, int& slot, bool& dirty) {
        if (slot < 0)
            return;
        // Not erased, because a loop may be walking this list by index and the other components'
        // slots would go wrong.
        list[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        dirty = true;
    };
    remove(update_, c->updateSlot_, updateDirty_);
    remove(late_, c->lateSlot_, lateDirty_);
    remove(fixed_, c->fixedSlot_, fixedDirty_);
}

void Runtime::QueueStart(Component* c) {
    if (c->startSlot_ >= 0)
        return;
    c->startSlot_ = static_cast<int>(start_.size());
    start_.push_back(c);
}

void Runtime::RemoveFromStart(Component* c) {
    if (c->startSlot_ < 0)
        return;
    start_[static_cast<std::size_t>(c->startSlot_)] = nullptr;
    c->startSlot_ = -1;
    startDirty_ = true;
}

// Keeps the order while closing holes: A, null, B becomes A, B and B's slot goes from 2 to 1. Must
// not run during a walk of the same list.
void Runtime::Compact(std::vector<Component*>& list, int Component::*slot, bool& dirty) {
    if (!dirty)
        return;
    dirty = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        Component* c = list[r];
        if (!c)
            continue;
        c->*slot = static_cast<int>(w);
        list[w++] = c;
    }
    list.resize(w);
}

// OnDisable comes before OnDestroy, and a component that never awoke gets no OnDestroy. Routines
// are stopped again after each hook, because the hook may have started new ones.
void Runtime::TeardownComponent(Component* c) {
    if (c->destroyedCalled_)
        return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        RemoveFromLists(c);
        routines_.StopAll(c);
        CallHook(c, "OnDisable", [c] { c->OnDisable(); });
    }
    RemoveFromLists(c);
    RemoveFromStart(c);
    routines_.StopAll(c);
    c->destroyedCalled_ = true;
    c->destroyRequested_ = true;
    if (c->awoken_)
        CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
    routines_.StopAll(c);
    c->MarkDead();
}

void Runtime::RequestDestroy(Object* obj, float delay) {
    // Zero, negative, infinite and NaN delays all mean the next ProcessDestroys. A real delay
    // counts game time, so it stands still at time scale 0, and the object is not marked as
    // requested until it is due.
    if (std::isfinite(delay) && delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(obj), Time::S().time + delay});
        return;
    }
    if (obj->destroyRequested_)
        return;
    obj->destroyRequested_ = true;
    destroyQueue_.emplace_back(obj);
}

void Runtime::ProcessDestroys() {
    const double now = Time::S().time;
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].at <= now) {
            if (Object* o = delayedDestroys_[i].target.get(); o && !o->destroyRequested_) {
                o->destroyRequested_ = true;
                destroyQueue_.emplace_back(o);
            }
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in the same frame.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        // Swapped out because DestroyNow may append to destroyQueue_, which would break a loop
        // over it.
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (Object* o = r.get())
                o->DestroyNow();
    }
}

void Runtime::RunFixedSteps() {
    auto& t = Time::S();
    t.accumulator += t.deltaTime;
    // Time left over stays for later frames: with steps of 0.02, a delta of 0.05 on an empty
    // accumulator gives two steps and leaves 0.01. A step size of zero or less would never drain
    // it, hence the second test.
    while (t.accumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.accumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++t.fixedStepCount;
        t.inFixedStep = true;
        const std::size_t n = fixed_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = fixed_[i])
                CallHook(c, "FixedUpdate", [c] { c->FixedUpdate(); });
        Compact(fixed_, &Component::fixedSlot_, fixedDirty_);
        routines_.ResumePhysicsPass();
        const float dt = t.fixedDeltaTime;
        ForEachSystem([dt](SceneSystem& s) { s.FixedStep(dt); });
        t.inFixedStep = false;
    }
}

void Runtime::RunStarts() {
    const std::size_t n = start_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = start_[i];
        if (!c)
            continue;
        start_[i] = nullptr;
        c->startSlot_ = -1;
        if (!c->enabledCalled_ || c->started_)
            continue;
        c->started_ = true;
        CallHook(c, "Start", [c] { c->Start(); });
        // Start may have disabled its component. One that is listed here gets its first Update in
        // this same frame but its first FixedUpdate in a later one, as the fixed steps are already
        // done.
        if (c->enabledCalled_)
            AddToLists(c);
    }
    // Keep the ones queued during this pass for the next frame.
    start_.erase(start_.begin(), start_.begin() + static_cast<std::ptrdiff_t>(n));
    std::erase(start_, nullptr);
    // Erasing moved the rest forward, and RemoveFromStart writes through these numbers.
    for (std::size_t i = 0; i < start_.size(); ++i)
        start_[i]->startSlot_ = static_cast<int>(i);
    startDirty_ = false;
}

void Runtime::Tick(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0)
        realDelta = 0;
    auto& t = Time::S();
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.realtime += realDelta;
    t.unscaledTime += realDelta;
    // The cap keeps a long hitch from causing a burst of fixed steps: 0.5 real seconds with a
    // maximum of 0.1 and time scale 2 give a delta of 0.2.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    ForEachSystem([](SceneSystem& s) { s.EarlyFrame(); });
    RunFixedSteps();

    RunStarts();
    {
        const std::size_t n = update_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = update_[i])
                CallHook(c, "Update", [c] { c->Update(); });
        Compact(update_, &Component::updateSlot_, updateDirty_);
    }
    routines_.ResumeFramePass();
    {
        const std::size_t n = late_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = late_[i])
                CallHook(c, "LateUpdate", [c] { c->LateUpdate(); });
        Compact(late_, &Component::lateSlot_, lateDirty_);
    }
    ForEachSystem([](SceneSystem& s) { s.LateFrame(); });

    ProcessDestroys();
    SceneManager::EndFrame();
    ForEachSystem([](SceneSystem& s) { s.EndFrame(); });
}

void Runtime::Quit() {
    quitRequested_ = true;
    for (Scene* s : {persistent_.get(), active_.get()}) {
        if (!s)
            continue;
        // Collected first, since a quit hook may add or destroy objects and change the containers
        // being walked; components that are gone by their turn are skipped.
        std::vector<Ref<Component>> all;
        for (auto& go : s->objects())
            for (auto& c : go->components())
                all.emplace_back(c.get());
        for (auto& r : all)
            if (Component* c = r.get(); c && c->awoken_)
                CallHook(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
    // Whatever the quit hooks saved is on disk before the process goes on to exit.
    FlushAllFileWrites();
}

}  // namespace Engine
