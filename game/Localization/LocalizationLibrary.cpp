/*
 * Fills the map and the key list together, adding to the list only when the map took the key, so
 * both hold the same keys.
 */
#include "game/Localization/LocalizationLibrary.h"

namespace Localization {

bool LocalizationLibrary::Add(const std::string& key, const std::string& text) {
    const auto [it, inserted] = texts_.try_emplace(key, text);
    if (inserted) {
        keys_.push_back(key);
    }
    return inserted;
}

const std::string* LocalizationLibrary::Find(std::string_view key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace Localization
