#pragma once
// Base of everything that lives in a scene, and the non-owning handle game code keeps.
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

// Shared between an object and its handles; cleared when the object is really destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // False once the object is really gone; true while a requested destroy is pending.
    bool IsAlive() const { return token_->alive; }
    // True from the moment Destroy was requested.
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Destroys a game object (with its children) or a component at the end of the frame,
    // or after `delay` seconds of game time.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once; for tools and tests.
    static void DestroyImmediate(Object* obj);

protected:
    friend class Runtime;
    friend class Scene;
    virtual void DestroyNow() = 0;
    void MarkDead() { token_->alive = false; }
    bool destroyRequested_ = false;

private:
    std::shared_ptr<LifeToken> token_;
    int instanceId_;
};

// Non-owning handle: reads as null once its object is destroyed. Works for interfaces that
// components implement (the object is found through a cross-cast).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    void Reset(T* p) {
        ptr_ = p;
        token_.reset();
        if (!p)
            return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = p;
        } else {
            o = dynamic_cast<const Object*>(p);
        }
        if (o)
            token_ = o->lifeToken();
        else
            ptr_ = nullptr;
    }
    T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Same target, whether alive or not (identity comparison like the engine's objects).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Raw pointer even after destruction; only for identity (never dereference).
    T* raw() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

// True when p refers to a live object (null and destroyed objects read as absent).
template <class T>
bool IsLive(const T* p) {
    if (!p)
        return false;
    if constexpr (std::is_base_of_v<Object, T>) {
        return p->IsAlive();
    } else {
        const Object* o = dynamic_cast<const Object*>(p);
        return o && o->IsAlive();
    }
}

}  // namespace Engine
