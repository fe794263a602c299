#pragma once
// The weapon page of the customization shop.
#include "game/Menu/Customization/CustomizationDressController.h"

namespace Quorvale::Menu::Customization {

class CustomizationWeaponController : public CustomizationDressController {
protected:
    std::vector<Dress>* Items() const override { return &data->weapons; }
    int* WornIndex() const override { return &data->weaponCurrentIndex; }
};

}  // namespace Quorvale::Menu::Customization
