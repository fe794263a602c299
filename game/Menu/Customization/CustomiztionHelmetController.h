#pragma once
// The helmet page of the customization shop.
#include "game/Menu/Customization/CustomizationDressController.h"

namespace Quorvale::Menu::Customization {

class CustomiztionHelmetController : public CustomizationDressController {
protected:
    std::vector<Dress>* Items() const override { return &data->helmets; }
    int* WornIndex() const override { return &data->helmetCurrentIndex; }
};

}  // namespace Quorvale::Menu::Customization
