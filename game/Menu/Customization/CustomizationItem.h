#pragma once
// Base of every customization item: whether the player owns it and what it costs.
#include <string>

namespace Quorvale::Menu::Customization {

class CustomizationItem {
public:
    virtual ~CustomizationItem() = default;

    bool bought = false;  // loaded from the save file; set by a purchase
    int price = 0;        // designer-set
    std::string nameKey;  // designer-set: localization key of the item's name in the shop

protected:
    CustomizationItem() = default;
    CustomizationItem(const CustomizationItem&) = default;
    CustomizationItem& operator=(const CustomizationItem&) = default;
};

}  // namespace Quorvale::Menu::Customization
