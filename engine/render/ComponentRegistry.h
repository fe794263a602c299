#pragma once
// Live list of the enabled components of one kind, so the render system walks exactly what
// is drawable each frame instead of searching the scenes. Components add themselves in
// OnEnable and leave in OnDisable and in their destructor (whichever comes first).
#include <vector>

namespace Engine::Render {

template <class T>
class ComponentRegistry {
public:
    static void Add(T* c, int& slot) {
        if (slot >= 0)
            return;
        slot = static_cast<int>(List().size());
        List().push_back(c);
        Slots().push_back(&slot);
    }
    static void Remove(int& slot) {
        if (slot < 0)
            return;
        auto& list = List();
        auto& slots = Slots();
        const auto i = static_cast<std::size_t>(slot);
        list[i] = list.back();
        slots[i] = slots.back();
        *slots[i] = slot;
        list.pop_back();
        slots.pop_back();
        slot = -1;
    }
    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    static std::vector<int*>& Slots() {
        static std::vector<int*> slots;
        return slots;
    }
};

}  // namespace Engine::Render
