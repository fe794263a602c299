/*
 * Repairs catalogue data by running the same check over the four categories, pairing each list
 * with its own worn index.
 */
#include "game/Menu/Customization/CustomizationData.h"

#include <string>

#include "engine/core/Log.h"

namespace Quorvale::Menu::Customization {

namespace {

// A template because skins and dresses are different item types. The empty list is filled first,
// so item 0 exists for the fallbacks below. With 3 items, a worn index of 3 or -1 becomes 0; the
// range test must come before the owned test, which indexes the list.
template <class Item>
void EnsureCategory(std::vector<Item>& items, int& worn, const char* category, const char* where) {
    if (items.empty()) {
        Engine::Log::Error(std::string(where) + ": the " + category +
                           " category is empty; it gets one free item");
        items.emplace_back();
        items.back().bought = true;
    }
    if (worn < 0 || static_cast<std::size_t>(worn) >= items.size()) {
        Engine::Log::Warning(std::string(where) + ": worn " + category + " " +
                             std::to_string(worn) + " is outside the catalogue, using item 0");
        worn = 0;
    } else if (!items[static_cast<std::size_t>(worn)].bought) {
        Engine::Log::Warning(std::string(where) + ": worn " + category + " " +
                             std::to_string(worn) + " is not owned, using item 0");
        worn = 0;
    }
}

}  // namespace

void CustomizationData::EnsureValid(const char* where) {
    EnsureCategory(skins, skinCurrentIndex, "skin", where);
    EnsureCategory(armor, armorCurrentIndex, "armor", where);
    EnsureCategory(weapons, weaponCurrentIndex, "weapon", where);
    EnsureCategory(helmets, helmetCurrentIndex, "helmet", where);
}

}  // namespace Quorvale::Menu::Customization
