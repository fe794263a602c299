#pragma once
// Base of all behaviour. The runtime calls the hooks; see Runtime.h for the frame order.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Scene;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledCalled_; }

    // Hooks. Awake: when created (with the object active). Start: before the first
    // Update. FixedUpdate: every physics step. Others as named.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Runs Start now (as a pool does on reuse) and counts it as the component's first frame.
    void InvokeStart();

    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Which per-frame hooks the concrete class overrides; set by AddComponent so that the
    // runtime only calls what exists.
    enum Hook : unsigned { HookUpdate = 1, HookLateUpdate = 2, HookFixedUpdate = 4 };
    unsigned hooks() const { return hooks_; }

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;

    void Attach(GameObject* go, unsigned hooks);
    void RunAwake();
    void RefreshActive();  // calls OnEnable/OnDisable to match enabled && active in hierarchy

    GameObject* gameObject_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyedCalled_ = false;
    bool awakePending_ = false;
    // Slots in the runtime's update lists (-1 when absent).
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
    int startSlot_ = -1;
    // When it joined its object: components of an object are kept in this order.
    std::uint64_t order_ = 0;
};

// Runs one hook of a component. An exception that escapes it is logged with the hook and the
// object's name, and the frame goes on with the next component, so one faulty behaviour
// cannot stop the game.
void LogHookException(const Component* c, const char* hook, const char* what);
template <class Fn>
void CallHook(const Component* c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogHookException(c, hook, e.what());
    } catch (...) {
        LogHookException(c, hook, "unknown exception");
    }
}

}  // namespace Engine
