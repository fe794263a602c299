#include "engine/render/Resource.h"

#include <atomic>
#include <utility>
#include <vector>

namespace Engine::Render {
namespace {

struct Listeners {
    int next = 1;
    std::vector<std::pair<int, Resource::ReleaseListener>> list;
};

Listeners& GetListeners() {
    static Listeners listeners;
    return listeners;
}

// Resources may be made off the main thread (a font baked on a worker).
std::atomic<std::uint64_t> g_nextId{1};

}  // namespace

Resource::Resource() : id_(g_nextId++) {
    // Touch the listener table first so it outlives any resource held in a static.
    GetListeners();
}

Resource::~Resource() {
    for (auto& [handle, fn] : GetListeners().list)
        fn(id_);
}

int Resource::AddReleaseListener(ReleaseListener listener) {
    auto& l = GetListeners();
    l.list.emplace_back(l.next, std::move(listener));
    return l.next++;
}

void Resource::RemoveReleaseListener(int handle) {
    auto& list = GetListeners().list;
    std::erase_if(list, [handle](const auto& p) { return p.first == handle; });
}

}  // namespace Engine::Render
