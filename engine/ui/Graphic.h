#pragma once
// Base of the drawable UI elements. `color` is the element's own colour; `tint` is set by
// the button that uses the element as its target (normal, highlighted, pressed, disabled)
// and multiplies it. Elements with raycastTarget take part in pointer hit-testing (an
// element that is not drawn, disabled or inactive is never hit).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace Engine::UI {

class Graphic : public Component {
public:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;

    Color DrawColor() const;
    // Adds the element to the list; `screenRect` is its rectangle in pixels and `pixelScale`
    // the screen pixels per canvas unit (canvas scale times Transform scales).
    virtual void Draw(Render::UiDrawList& list, const Render::Rect& screenRect,
                      Vector2 pixelScale) = 0;
};

}  // namespace Engine::UI
