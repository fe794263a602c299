#pragma once
// One named pool: a fixed number of instances of one template, all made when it starts.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Foundation/Pool/PooledGameObject.h"

namespace Hushwell {

class PoolLibraryNode {
public:
    PoolLibraryNode() = default;
    PoolLibraryNode(int maximum, std::string name, Engine::ObjectTemplate templ)
        : m_maximum(maximum), m_name(std::move(name)), m_template(std::move(templ)) {}

    int Maximum() const { return m_maximum; }
    const std::string& Name() const { return m_name; }
    const Engine::ObjectTemplate& Template() const { return m_template; }
    Engine::GameObject* HierarchyNode() const { return m_hierarchyNode.get(); }
    void SetHierarchyNode(Engine::GameObject* go) { m_hierarchyNode = go; }
    const std::vector<PooledGameObject>& Instances() const { return m_instances; }

    void Initialize();
    void Shutdown();
    // The first idle instance in creation order, activated and restarted; null when none.
    Engine::GameObject* Acquire(const Engine::Vector3& position,
                                const Engine::Quaternion& rotation);
    // Puts one of this pool's instances back; false when go is not one of them.
    bool Release(Engine::GameObject* go, const Engine::Vector3& position,
                 const Engine::Quaternion& rotation);

    int m_maximum = 0;
    std::string m_name;
    Engine::ObjectTemplate m_template;
    Engine::Ref<Engine::GameObject> m_hierarchyNode;
    std::vector<PooledGameObject> m_instances;
};

}  // namespace Hushwell
