/*
 * Maps normalized viewports to whole pixels of the current frame, and takes the aspect ratio from
 * those rounded pixels.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {

Rect Renderer::ViewportPixels(const Rect& n) const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Edges are rounded, not sizes, so neighbours meet: at width 101 an edge at 0.5 lands on 51
    // for both.
    const float x0 = std::clamp(std::round(n.x * w), 0.0f, w);
    const float y0 = std::clamp(std::round(n.y * h), 0.0f, h);
    const float x1 = std::clamp(std::round(n.XMax() * w), x0, w);
    const float y1 = std::clamp(std::round(n.YMax() * h), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

float Renderer::ViewportAspect(const Rect& n) const {
    const Rect px = ViewportPixels(n);
    return px.height > 0 ? px.width / px.height : 1.0f;
}

}  // namespace Engine::Render
