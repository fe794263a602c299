#pragma once
// A skin: the material put on every renderer of the pig model.
#include "engine/render/Material.h"
#include "game/Menu/Customization/CustomizationItem.h"

namespace Quorvale::Menu::Customization {

class Skin : public CustomizationItem {
public:
    Engine::Render::MaterialPtr material;  // designer-set
};

}  // namespace Quorvale::Menu::Customization
