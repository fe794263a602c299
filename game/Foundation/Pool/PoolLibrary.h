#pragma once
// The set of pools of one manager, kept sorted by pool name.
#include <memory>
#include <string>
#include <vector>

#include "game/Foundation/Pool/PoolLibraryNode.h"

namespace Hushwell {

class PoolLibrary {
public:
    Engine::GameObject* Pool() const { return m_pool.get(); }
    void SetPool(Engine::GameObject* go) { m_pool = go; }
    std::vector<std::shared_ptr<PoolLibraryNode>>& Nodes() { return m_nodes; }

    // Gives every node a container under the pool object and fills it.
    void Initialize();
    void Shutdown();
    PoolLibraryNode* Add(const Engine::ObjectTemplate& templ, const std::string& name, int amount);
    void Remove(PoolLibraryNode* node);
    void Sort();
    PoolLibraryNode* Find(const std::string& name) const;
    PoolLibraryNode* operator[](const std::string& name) const { return Find(name); }

    // Order of pool names: letters compare without case first, lower case before upper case
    // on a tie, as a culture-aware comparison does.
    static bool NameLess(const std::string& a, const std::string& b);

    Engine::Ref<Engine::GameObject> m_pool;
    std::vector<std::shared_ptr<PoolLibraryNode>> m_nodes;

private:
    void CreateContainer(PoolLibraryNode& node);
};

}  // namespace Hushwell
