#pragma once
// An ordered set of systems, one per type, kept sorted by Order(). The runtime has one for
// runtime-wide systems and every scene one for its own.
#include <algorithm>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace Engine {

class SystemList {
public:
    SystemList() = default;
    SystemList(const SystemList&) = delete;
    SystemList& operator=(const SystemList&) = delete;
    ~SystemList() { Clear(); }

    template <class T, class... A>
    T* Add(A&&... args) {
        auto sys = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = sys.get();
        entries_.push_back({std::type_index(typeid(T)), std::move(sys)});
        std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second->Order() < b.second->Order();
        });
        return raw;
    }
    template <class T>
    T* Get() const {
        for (auto& [type, s] : entries_)
            if (type == std::type_index(typeid(T)))
                return static_cast<T*>(s.get());
        return nullptr;
    }
    template <class T, class... A>
    T* GetOrAdd(A&&... args) {
        if (T* s = Get<T>())
            return s;
        return Add<T>(std::forward<A>(args)...);
    }
    bool Contains(const SceneSystem* system) const {
        for (auto& [type, s] : entries_)
            if (s.get() == system)
                return true;
        return false;
    }
    // Appends every system, in order.
    void CollectInto(std::vector<SceneSystem*>& out) const {
        for (auto& [type, s] : entries_)
            out.push_back(s.get());
    }
    // Last first, each taken out before it goes, so a system's destructor may still look up
    // the ones before it.
    void Clear() {
        while (!entries_.empty()) {
            std::unique_ptr<SceneSystem> last = std::move(entries_.back().second);
            entries_.pop_back();
            last.reset();
        }
    }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> entries_;
};

}  // namespace Engine
