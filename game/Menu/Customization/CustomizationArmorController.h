#pragma once
// The armor page of the customization shop.
#include "game/Menu/Customization/CustomizationDressController.h"

namespace Quorvale::Menu::Customization {

class CustomizationArmorController : public CustomizationDressController {
protected:
    std::vector<Dress>* Items() const override { return &data->armor; }
    int* WornIndex() const override { return &data->armorCurrentIndex; }
};

}  // namespace Quorvale::Menu::Customization
