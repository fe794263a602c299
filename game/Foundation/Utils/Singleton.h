#pragma once
// Base of the long-lived services: the first instance registers itself and survives scene
// loads; a later copy removes its whole scene object. A derived Awake calls this one first
// and returns at once when Instance() is not itself.
#include "engine/core/Engine.h"

namespace Quorvale::Utils {

template <class T>
class Singleton : public Engine::Component {
public:
    // The registered instance, or null while none is registered or it was destroyed.
    static T* Instance() { return instance_.get(); }

    void Awake() override {
        if (instance_) {
            Engine::Object::Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        Engine::SceneManager::DontDestroyOnLoad(gameObject());
    }

private:
    static inline Engine::Ref<T> instance_;
};

}  // namespace Quorvale::Utils
