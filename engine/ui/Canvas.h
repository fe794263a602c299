#pragma once
// Root of a screen-space UI: its elements are laid out in canvas units at the reference
// resolution and scaled to the window. The scale blends the width and height ratios
// (logarithmically, matchWidthOrHeight 0 = match width, 1 = match height), so a layout made
// for 1280x720 keeps its proportions on other screens. Higher sortOrder draws on top and is
// hit first.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units (origin top-left) and its mapping to the screen.
    UiSpace RootSpace() const;
    // Canvas units of a screen point, and back.
    Vector2 ScreenToCanvas(Vector2 screen) const { return RootSpace().toScreen.Inverse(screen); }
};

}  // namespace Engine::UI
