#pragma once
// The runtime's graphics quality levels as the settings panel sees them: their names in
// index order (the names double as localization keys), the current index, and a way to apply
// one.
#include <string>
#include <vector>

namespace Quorvale::Menu::Settings {

class IQualityLevels {
public:
    virtual ~IQualityLevels() = default;
    virtual std::vector<std::string> GetNames() const = 0;
    virtual int GetQualityLevel() const = 0;
    // Applies level `index`, which lies within GetNames().
    virtual void SetQualityLevel(int index) = 0;
};

}  // namespace Quorvale::Menu::Settings
