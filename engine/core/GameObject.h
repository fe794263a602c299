/*
 * Declares the scene object and defines its component templates, which must be visible wherever
 * they are used. AddComponent builds a component, works out at compile time which update hooks its
 * type overrides, and passes both to AddComponentInternal, which stores it and decides when it
 * wakes. Lookups match by dynamic_cast, pass over components already torn down, and follow the
 * Transform links to reach children or parents. Component's own lookup templates are defined at
 * the end because they forward to GameObject, which must be complete by then.
 */
#pragma once
// A named node of a scene: tag, layer, active flag, a Transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

// The scene owns the object, so pointers from Create and the lookups are borrowed and end with its
// destruction.
class GameObject final : public Object {
public:
    // Creates an object in the active scene (or `scene` when given).
    static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& t) { tag_ = t; }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // On an active object outside scene building, Awake runs before this returns, so values set
    // through the returned pointer come too late for it; pass them as constructor arguments
    // instead.
    template <class T, class... A>
    T* AddComponent(A&&... args);

    // Also matches classes derived from T. With several matches the earliest added wins; null when
    // there is none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled_)
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled_)
                out.push_back(t);
        return out;
    }
    // Calls fn(T*) for each live component of type T here, in order, without allocating.
    template <class T, class F>
    void ForEachComponent(F&& fn) const {
        // Indexing and rereading the size let fn add components to this object; those added are
        // visited too if they match.
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (auto* t = dynamic_cast<T*>(components_[i].get());
                t && !components_[i]->destroyedCalled_)
                fn(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The raw list, which may still hold components already torn down that the lookups above leave
    // out.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls fn(Component*) for every live component here and below, without allocating.
    template <class F>
    void ForEachComponentInChildren(F&& fn, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (!components_[i]->destroyedCalled_)
                fn(components_[i].get());
        // No copy of the child list is made here, so fn should not reparent or remove children
        // during the walk.
        for (Transform* child : transform_->children())
            child->gameObject()->ForEachComponentInChildren(fn, includeInactive);
    }

    // Lookups across all loaded scenes. Find and FindWithTag see active objects only.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Tags and layers have names; layer names are registered by content.
    static void SetLayerName(int layer, const std::string& name);
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);

protected:
    void DestroyNow() override;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Runtime;
    friend class SceneManager;
    GameObject(const std::string& name, Scene* scene);
    void AddComponentInternal(Component* c, unsigned hooks);
    void UpdateActiveInHierarchy(bool parentActive);
    void MoveToScene(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch, kept even while a parent is inactive.
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's activeInHierarchy_, maintained by
    // UpdateActiveInHierarchy. It starts true because a new object has no parent.
    bool activeInHierarchy_ = true;
    // Borrowed pointer to the Transform that components_ owns, set once by the constructor.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    // When its scene adopted it: a scene keeps its objects in this order.
    std::uint64_t order_ = 0;
    // Hooks may add to this while it is being walked, which would invalidate iterators, so such
    // loops use indices. The components themselves stay put when the vector grows.
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// The type of &T::Update names the class that declares the function. If T or a base below
// Component overrides it, the type differs from void (Component::*)() and the bit is set; a class
// overriding only Update yields just HookUpdate. The three functions must be accessible and not
// overloaded in T, or taking their address fails to compile.
template <class T>
unsigned HooksOf() {
    unsigned h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        h |= Component::HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        h |= Component::HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        h |= Component::HookFixedUpdate;
    return h;
}
}  // namespace detail

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto* c = new T(std::forward<A>(args)...);
    // The hooks come from the static type T, so T has to be the concrete class being added.
    AddComponentInternal(c, detail::HooksOf<T>());
    return c;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole branch, as nothing below it can be active
    // in the hierarchy.
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    // Depth first: the first child's entire subtree is searched before the second child.
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_)
        return out;
    // Own components come before those of the children. A root with one match and two children
    // with two and one give four entries, in that order.
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* child : transform_->children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        // Skips this level but keeps climbing, because an inactive object can have active
        // ancestors.
        if (!includeInactive && !go->activeInHierarchy())
            continue;
        if (T* c = go->GetComponent<T>())
            return c;
    }
    return nullptr;
}

// These three need gameObject_, which is tied to the object in AddComponentInternal after
// construction, so they must not be called from a component's constructor.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine
