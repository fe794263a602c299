#pragma once
// The quality levels in force for the whole application. By default they are the renderer's
// (Low, Medium, High; Medium until something is chosen); the app attaches its renderer so that
// a choice is applied to it at once, and tests may install levels of their own.
#include <functional>

#include "game/Menu/Settings/IQualityLevels.h"

namespace Quorvale::Menu::Settings {

class QualityLevels {
public:
    // The installed levels, or the renderer-backed default.
    static IQualityLevels& Current();
    // Installs `levels` (not owned; nullptr goes back to the default).
    static void Install(IQualityLevels* levels);

    // Called with the new index every time the default levels apply one; the app points it at
    // its renderer (Renderer::SetQuality) and calls it once with the current level at start.
    static void SetApplyCallback(std::function<void(int)> apply);
};

}  // namespace Quorvale::Menu::Settings
