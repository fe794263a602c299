#pragma once
// The text of a localization key from the running service; the key itself when no service
// runs (tools and tests without tables).
#include <string>

namespace Quorvale::Menu {

std::string MenuText(const std::string& key);

}  // namespace Quorvale::Menu
