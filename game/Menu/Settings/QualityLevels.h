#pragma once
// The quality levels in force for the whole application. By default they are the renderer's
// (Low, Medium, High): the level chosen becomes the render system's current level, which it
// applies from the next frame on. Tests may install levels of their own.
#include "game/Menu/Settings/IQualityLevels.h"

namespace Quorvale::Menu::Settings {

class QualityLevels {
public:
    // The installed levels, or the renderer's.
    static IQualityLevels& Current();
    // Installs `levels` (not owned; nullptr goes back to the renderer's).
    static void Install(IQualityLevels* levels);
};

}  // namespace Quorvale::Menu::Settings
