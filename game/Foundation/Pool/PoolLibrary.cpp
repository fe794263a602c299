/*
 * Builds, orders and tears down a list of pool nodes, giving each a container object in the scene.
 * A node reads its container as the parent for new copies, so Initialize and Add both create the
 * container before they initialize the node. SetPool has to come before either call if the
 * containers are to sit under the pool object.
 */
#include "game/Foundation/Pool/PoolLibrary.h"

#include <algorithm>
#include <cctype>

namespace Hushwell {

// Three passes: letters without case, then length, then case. "Fire" sorts before "fire2" because
// it is shorter, and "apple" before "Apple" because its first differing letter is lower case.
bool PoolLibrary::NameLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return std::islower(static_cast<unsigned char>(a[i])) != 0;
    return false;
}

void PoolLibrary::CreateContainer(PoolLibraryNode& node) {
    Engine::GameObject* container =
        Engine::GameObject::Create(node.m_name, m_pool ? m_pool->scene() : nullptr);
    if (m_pool)
        container->transform()->SetParent(m_pool->transform(), false);
    node.m_hierarchyNode = container;
}

void PoolLibrary::Initialize() {
    for (auto& node : m_nodes) {
        if (!node)
            continue;
        CreateContainer(*node);
        node->Initialize();
    }
}

void PoolLibrary::Shutdown() {
    // The nodes stay in the list, so a later Initialize can fill them again.
    for (auto& node : m_nodes) {
        if (!node)
            continue;
        node->Shutdown();
        if (Engine::GameObject* c = node->HierarchyNode())
            Engine::Object::Destroy(c);
    }
}

PoolLibraryNode* PoolLibrary::Add(const Engine::ObjectTemplate& templ, const std::string& name,
                                  int amount) {
    auto node = std::make_shared<PoolLibraryNode>(amount, name, templ);
    m_nodes.push_back(node);
    CreateContainer(*node);
    node->Initialize();
    Sort();
    // Still valid after the sort, which moves the shared_ptrs and not the nodes they own.
    return node.get();
}

// Drops the library's ownership, so the caller must not use the pointer afterwards unless it holds
// a shared_ptr of its own.
void PoolLibrary::Remove(PoolLibraryNode* node) {
    if (!node)
        return;
    node->Shutdown();
    std::erase_if(m_nodes, [node](const auto& n) { return n.get() == node; });
}

void PoolLibrary::Sort() {
    // Null entries go last. Stability keeps pools of equal name in their existing order, and Find
    // returns the first of them.
    std::stable_sort(m_nodes.begin(), m_nodes.end(), [](const auto& a, const auto& b) {
        if (!a || !b)
            return static_cast<bool>(a) && !b;
        return NameLess(a->m_name, b->m_name);
    });
}

PoolLibraryNode* PoolLibrary::Find(const std::string& name) const {
    for (auto& node : m_nodes)
        if (node && node->m_name == name)
            return node.get();
    return nullptr;
}

}  // namespace Hushwell
