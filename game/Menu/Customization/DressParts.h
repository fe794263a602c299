#pragma once
// Finds the part of a pig model that shows a dress item: a path below the model ("Body/
// Head/Helmet_Cap") or a name anywhere below it. A name that no part has is logged.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Menu/Customization/Dress.h"

namespace Quorvale::Menu::Customization {

Engine::Transform* FindDressPart(Engine::Transform* model, const std::string& dressName);

// Hides the part of every item of the category, then shows the part of item `shown` (when
// it names one). An index outside the category shows nothing.
void ShowDress(Engine::Transform* model, const std::vector<Dress>& items, int shown);

}  // namespace Quorvale::Menu::Customization
