#pragma once
// The upgrade catalogue: an ordered sequence of upgrades. Its order is the shop's display
// order and the order of the levels in the save file.
#include <string_view>
#include <vector>

#include "game/Menu/Upgrades/UpgradeInfo.h"

namespace Quorvale::Menu::Upgrades {

class UpgradeData {
public:
    // Walks the elements in array order. Reset is not supported and throws.
    class Enumerator {
    public:
        explicit Enumerator(std::vector<UpgradeInfo>& elements) : elements_(&elements) {}
        bool MoveNext();
        UpgradeInfo& Current() const;
        [[noreturn]] void Reset();

    private:
        std::vector<UpgradeInfo>* elements_;
        std::size_t next_ = 0;
    };

    int Count() const { return static_cast<int>(elements.size()); }
    UpgradeInfo& operator[](int index) { return elements.at(static_cast<std::size_t>(index)); }
    const UpgradeInfo& operator[](int index) const {
        return elements.at(static_cast<std::size_t>(index));
    }
    Enumerator GetEnumerator() { return Enumerator(elements); }
    auto begin() { return elements.begin(); }
    auto end() { return elements.end(); }
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

    // The first element whose name equals `name` exactly, or null.
    UpgradeInfo* GetUpgradeByName(std::string_view name);
    const UpgradeInfo* GetUpgradeByName(std::string_view name) const;

    std::vector<UpgradeInfo> elements;
};

}  // namespace Quorvale::Menu::Upgrades
