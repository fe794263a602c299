/*
 * Turns an image's settings into quads or triangles for the draw list. Draw is the entry: a radial
 * fill goes through RadialOutline and becomes a triangle fan, a straight fill is cut by FillRects
 * and ends as one quad, and a simple image skips the cut. Rectangle and uv are cut by the same
 * fraction, so a partial fill crops the texture and does not squeeze it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void Image::SetFillAmount(float v) {
    // Infinity also becomes 0, not 1, because the finite test comes before the clamp.
    fillAmount_ = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}

void Image::FillRects(Render::Rect& r, Render::Rect& uv, FillMethod method, FillOrigin origin,
                      float a) {
    a = Mathf::Clamp01(a);
    if (method == FillMethod::Horizontal) {
        const float w = r.width * a, uw = uv.width * a;
        if (origin == FillOrigin::Right) {
            // Width 200 cut to 0.25 from the right gives w = 50, so x moves by 150 to keep the
            // right edge fixed; uv moves by the same fraction.
            r.x += r.width - w;
            uv.x += uv.width - uw;
        }
        r.width = w;
        uv.width = uw;
    } else {
        const float h = r.height * a, uh = uv.height * a;
        if (origin == FillOrigin::Bottom) {
            r.y += r.height - h;
            uv.y += uv.height - uh;
        }
        r.height = h;
        uv.height = uh;
    }
}

std::vector<Vector2> Image::RadialOutline(const Render::Rect& r, float amount) {
    std::vector<Vector2> points;
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0)
        return points;
    const Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Angle clockwise from twelve o'clock; y grows downwards on screen.
    auto border = [&](float a) {
        const Vector2 d{std::sin(a), -std::cos(a)};
        // The hand stops at whichever side it meets first. The 1e9 for a side it runs parallel to
        // lets the other side win and avoids dividing by zero.
        const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f;
        const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f;
        return c + d * std::min(tx, ty);
    };
    const float end = amount * Mathf::PI * 2.0f;
    const float corner = std::atan2(hw, hh);  // angle of the top-right corner
    std::vector<float> angles;
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps; ++i)
        angles.push_back(end * static_cast<float>(i) / kSteps);
    // Without the corners, a triangle would cut straight across them.
    for (float a : {corner, Mathf::PI - corner, Mathf::PI + corner, 2 * Mathf::PI - corner})
        if (a < end)
            angles.push_back(a);
    std::sort(angles.begin(), angles.end());
    points.push_back(c);
    for (float a : angles)
        points.push_back(border(a));
    return points;
}

void Image::Draw(Render::UiDrawList& list, const Render::Rect& screenRect, Vector2) {
    Render::Rect rect = screenRect;
    Render::Rect uv = sprite ? sprite->uv : Render::Rect(0, 0, 1, 1);
    if (type == ImageType::Filled && fillMethod == FillMethod::Radial360) {
        const Color c = DrawColor();
        if (c.a <= 0 || rect.width <= 0 || rect.height <= 0)
            return;
        const Render::Texture* texture =
            sprite && sprite->texture ? sprite->texture.get() : nullptr;
        const std::vector<Vector2> outline = RadialOutline(rect, fillAmount_);
        auto toUv = [&](Vector2 p) {
            return Vector2{uv.x + (p.x - rect.x) / rect.width * uv.width,
                           uv.y + (p.y - rect.y) / rect.height * uv.height};
        };
        // Each triangle joins the centre (point 0) to two neighbouring border points; a fill of 0
        // gives an empty outline and draws nothing.
        for (std::size_t i = 2; i < outline.size(); ++i) {
            const Vector2 p[3] = {outline[0], outline[i - 1], outline[i]};
            const Vector2 t[3] = {toUv(p[0]), toUv(p[1]), toUv(p[2])};
            list.AddTriangle(p, t, c, texture);
        }
        return;
    }
    if (type == ImageType::Filled) {
        // Horizontal fills only start left or right, vertical ones top or bottom.
        FillOrigin o = fillOrigin;
        if (fillMethod == FillMethod::Horizontal &&
            (o == FillOrigin::Top || o == FillOrigin::Bottom))
            o = FillOrigin::Left;
        if (fillMethod == FillMethod::Vertical && (o == FillOrigin::Left || o == FillOrigin::Right))
            o = FillOrigin::Bottom;
        FillRects(rect, uv, fillMethod, o, fillAmount_);
    }
    // Checked after the cut, because a fill amount of 0 leaves a zero width or height.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const Color c = DrawColor();
    if (c.a <= 0)
        return;
    list.AddQuad(rect, c, sprite && sprite->texture ? sprite->texture.get() : nullptr, uv);
}

}  // namespace Engine::UI
