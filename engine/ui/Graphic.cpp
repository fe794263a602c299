/*
 * Combines an element's own colour with its tint for drawing.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/RenderTypes.h"

namespace Engine::UI {

Color Graphic::DrawColor() const {
    return Render::Multiply(color, tint);
}

}  // namespace Engine::UI
