#pragma once
// The customization catalogue: four item lists and the worn item of each category. The
// bought flags and the four indexes are what the save file stores.
#include <vector>

#include "game/Menu/Customization/Dress.h"
#include "game/Menu/Customization/Skin.h"

namespace Quorvale::Menu::Customization {

class CustomizationData {
public:
    std::vector<Skin> skins;
    std::vector<Dress> weapons;
    std::vector<Dress> armor;
    std::vector<Dress> helmets;
    int skinCurrentIndex = 0;
    int weaponCurrentIndex = 0;
    int armorCurrentIndex = 0;
    int helmetCurrentIndex = 0;

    // Keeps the catalogue usable whatever the data says: an empty category gets one free,
    // owned item that shows nothing, and a worn index outside its category or on an item not
    // owned falls back to item 0. Each repair is logged with `where` (the catalogue file or
    // the save file).
    void EnsureValid(const char* where);
};

}  // namespace Quorvale::Menu::Customization
