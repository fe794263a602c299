/*
 * Steps through the upgrade catalogue and finds entries by name with a linear search. Both hand
 * out access to the stored elements themselves, so changes reach the catalogue, and changing the
 * vector's size can invalidate them.
 */
#include "game/Menu/Upgrades/UpgradeData.h"

#include <stdexcept>

namespace Quorvale::Menu::Upgrades {

bool UpgradeData::Enumerator::MoveNext() {
    if (next_ >= elements_->size()) {
        return false;
    }
    ++next_;
    return true;
}

UpgradeInfo& UpgradeData::Enumerator::Current() const {
    // next_ is one past the current element: 0 means MoveNext has not succeeded yet, and 1 means
    // element 0.
    if (next_ == 0 || next_ > elements_->size()) {
        throw std::out_of_range("UpgradeData enumerator is not on an element");
    }
    return (*elements_)[next_ - 1];
}

void UpgradeData::Enumerator::Reset() {
    throw std::logic_error("UpgradeData enumerator does not support Reset");
}

UpgradeInfo* UpgradeData::GetUpgradeByName(std::string_view name) {
    for (UpgradeInfo& info : elements) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

const UpgradeInfo* UpgradeData::GetUpgradeByName(std::string_view name) const {
    for (const UpgradeInfo& info : elements) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace Quorvale::Menu::Upgrades
