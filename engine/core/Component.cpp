/*
 * Drives a component through its life: RunAwake, then RefreshActive, which compares the wanted
 * state with enabledCalled_ and runs OnEnable or OnDisable on a difference. A newly enabled
 * component waits in the runtime's start queue, and InvokeStart moves it on to the update lists.
 * Hooks run through CallHook, so an exception in one does not break the sequence.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

void Component::Attach(GameObject* go, unsigned hooks) {
    gameObject_ = go;
    hooks_ = hooks;
}

void LogHookException(const Component* c, const char* hook, const char* what) {
    const std::string name = c && c->gameObject() ? c->gameObject()->name() : std::string("?");
    Log::Error(std::string("Exception in ") + hook + " of '" + name + "': " + what);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    // Before Awake only the flag is kept; RunAwake applies it afterwards.
    if (awoken_)
        RefreshActive();
}

void Component::RunAwake() {
    if (awoken_ || destroyedCalled_)
        return;
    // Set before the hook, so a nested call returns at once and SetEnabled inside Awake takes
    // effect immediately.
    awoken_ = true;
    awakePending_ = false;
    CallHook(this, "Awake", [this] { Awake(); });
    if (IsAlive() && !destroyedCalled_)
        RefreshActive();
}

void Component::RefreshActive() {
    const bool shouldBe =
        enabled_ && awoken_ && !destroyedCalled_ && gameObject_->activeInHierarchy();
    Runtime& rt = Runtime::Current();
    if (shouldBe && !enabledCalled_) {
        // Set before the hook: if OnEnable disables the component, the nested RefreshActive sees
        // true, clears it and runs OnDisable. The check below then keeps the component out of the
        // queue and lists.
        enabledCalled_ = true;
        CallHook(this, "OnEnable", [this] { OnEnable(); });
        if (!enabledCalled_)
            return;  // OnEnable turned it off again
        // A component that has started before goes straight back to the lists, without a second
        // Start from the queue.
        if (started_)
            rt.AddToLists(this);
        else
            rt.QueueStart(this);
    } else if (!shouldBe && enabledCalled_) {
        enabledCalled_ = false;
        rt.RemoveFromLists(this);
        rt.RemoveFromStart(this);
        rt.routines().StopAll(this);
        CallHook(this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::InvokeStart() {
    Runtime& rt = Runtime::Current();
    rt.RemoveFromStart(this);
    const bool first = !started_;
    started_ = true;
    CallHook(this, "Start", [this] { Start(); });
    // Start may have disabled the component, or switched it off and on again. In the second case
    // RefreshActive has already listed it, since started_ was set, and the slot checks prevent a
    // double entry.
    if (first && enabledCalled_ && updateSlot_ < 0 && lateSlot_ < 0 && fixedSlot_ < 0)
        rt.AddToLists(this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (destroyedCalled_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Routine not started: '" + gameObject_->name() + "' is inactive");
        return {};
    }
    return Runtime::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    Runtime::Current().routines().Stop(id);
}

void Component::StopAllCoroutines() {
    Runtime::Current().routines().StopAll(this);
}

void Component::DestroyNow() {
    // Destroying a single component: tear it down and take it off its object.
    GameObject* go = gameObject_;
    Runtime::Current().TeardownComponent(this);
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == this) {
            // Ownership moves to a local so that erasing the entry does not delete the object
            // while this method still runs and passes it on.
            std::unique_ptr<Component> keep = std::move(*it);
            list.erase(it);
            Runtime::NoteComponentRemoved(this);
            return;  // keep deletes this
        }
}

}  // namespace Engine
