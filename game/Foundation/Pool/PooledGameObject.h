#pragma once
// One instance of a pool and whether it is handed out.
#include "engine/core/Engine.h"

namespace Hushwell {

class PooledGameObject {
public:
    explicit PooledGameObject(Engine::GameObject* go) : m_gameObject(go) {}
    bool Acquired() const { return m_acquired; }
    void SetAcquired(bool value) { m_acquired = value; }
    Engine::GameObject* GameObject() const { return m_gameObject.get(); }

private:
    bool m_acquired = false;
    Engine::Ref<Engine::GameObject> m_gameObject;
};

}  // namespace Hushwell
