#pragma once
// Lazily created singleton: found in the loaded scenes or made on first use; once destroyed
// it stays gone for the rest of the run.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"

template <class T>
class MonoSingleton : public Engine::Component {
public:
    static T* Instance() {
        if (s_IsDestroyed)
            return nullptr;
        if (!s_Instance)
            s_Instance = Engine::FindObjectOfType<T>();
        if (!s_Instance) {
            Engine::GameObject* go = Engine::GameObject::Create(SimpleName());
            Engine::SceneManager::DontDestroyOnLoad(go);
            s_Instance = go->AddComponent<T>();
        }
        return s_Instance.get();
    }
    // Reads s_IsDestroyed, as callers have always relied on.
    static bool IsLive() { return s_IsDestroyed; }

    void OnDestroy() override {
        if (s_Instance && s_Instance.get() != this)
            Engine::Object::Destroy(s_Instance->gameObject());
        s_Instance = nullptr;
        s_IsDestroyed = true;
    }

    // For tests that start a fresh application run.
    static void ResetForTests() {
        s_Instance = nullptr;
        s_IsDestroyed = false;
    }

protected:
    static inline Engine::Ref<T> s_Instance;
    static inline bool s_IsDestroyed = false;

private:
    static std::string SimpleName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string n = (status == 0 && d) ? d.get() : typeid(T).name();
        if (auto lt = n.find('<'); lt != std::string::npos)
            n = n.substr(0, lt);
        if (auto colon = n.rfind("::"); colon != std::string::npos)
            n = n.substr(colon + 2);
        return n;
    }
};
