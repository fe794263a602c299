#pragma once
// A plain list that reports additions and removals.
#include <algorithm>
#include <vector>

#include "engine/core/Event.h"

namespace Quorvale::Utils {

template <class T>
class ObservableList : public std::vector<T> {
public:
    Engine::Event<> Added;
    Engine::Event<> Removed;

    // Subscribers see the list before the item is appended.
    void Add(const T& item) {
        Added.Raise();
        this->push_back(item);
    }
    // Removes the first occurrence, if any; Removed is raised either way.
    void Remove(const T& item) {
        auto it = std::find(this->begin(), this->end(), item);
        if (it != this->end())
            this->erase(it);
        Removed.Raise();
    }
};

}  // namespace Quorvale::Utils
