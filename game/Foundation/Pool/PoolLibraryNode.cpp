#include "game/Foundation/Pool/PoolLibraryNode.h"

namespace Hushwell {
namespace {
void SetBehavioursEnabled(Engine::GameObject* go, bool enabled) {
    go->ForEachComponentInChildren(
        [enabled](Engine::Component* c) {
            if (c != c->transform())
                c->SetEnabled(enabled);
        },
        true);
}
}  // namespace

void PoolLibraryNode::Initialize() {
    m_instances.clear();
    Engine::Transform* container = m_hierarchyNode ? m_hierarchyNode->transform() : nullptr;
    for (int i = 0; i < m_maximum; ++i) {
        Engine::GameObject* go = Engine::Templates::Instantiate(m_template, container);
        if (!go)
            break;  // unknown template: logged by Instantiate
        go->SetName(m_name);
        go->SetActive(false);
        m_instances.emplace_back(go);
    }
}

void PoolLibraryNode::Shutdown() {
    for (auto& inst : m_instances)
        if (Engine::GameObject* go = inst.GameObject())
            Engine::Object::Destroy(go);
    m_instances.clear();
}

Engine::GameObject* PoolLibraryNode::Acquire(const Engine::Vector3& position,
                                             const Engine::Quaternion& rotation) {
    for (auto& inst : m_instances) {
        if (inst.Acquired())
            continue;
        Engine::GameObject* go = inst.GameObject();
        if (!go)
            continue;  // destroyed behind the pool's back
        // Placed before it wakes: a copy's components are enabled by the activation on its
        // first hand-out, and what they do then (a navigation agent joins the mesh where it
        // stands) must happen where the copy is handed out, not where the pool kept it.
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
        go->SetActive(true);
        SetBehavioursEnabled(go, true);
        // Pooled objects put their per-use set-up in their first-frame hook.
        const auto& components = go->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Engine::Component* c = components[i].get();
            if (c != go->transform() && c->IsAlive() && !c->IsDestroyRequested())
                c->InvokeStart();
        }
        inst.SetAcquired(true);
        return go;
    }
    return nullptr;
}

bool PoolLibraryNode::Release(Engine::GameObject* go, const Engine::Vector3& position,
                              const Engine::Quaternion& rotation) {
    // A destroyed instance reads as null; a null object must not match it.
    if (!go)
        return false;
    for (auto& inst : m_instances) {
        if (inst.GameObject() != go)
            continue;
        go->SetActive(false);
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
        if (m_hierarchyNode)
            go->transform()->SetParent(m_hierarchyNode->transform());
        SetBehavioursEnabled(go, false);
        inst.SetAcquired(false);
        return true;
    }
    return false;
}

}  // namespace Hushwell
