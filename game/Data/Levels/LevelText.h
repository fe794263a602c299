#pragma once
// The localized text of a key for the objectives' progress lines; the key itself when no
// localization service runs (headless tools, tests without tables).
#include <string>

namespace Quorvale::Data::Levels {

std::string LevelText(const std::string& key);

}  // namespace Quorvale::Data::Levels
