#pragma once
// A dress item (armor, weapon or helmet): the name of the model's child object that shows
// it. An empty name shows nothing (for example "no helmet").
#include <string>

#include "game/Menu/Customization/CustomizationItem.h"

namespace Quorvale::Menu::Customization {

class Dress : public CustomizationItem {
public:
    std::string dressName;  // designer-set
};

}  // namespace Quorvale::Menu::Customization
