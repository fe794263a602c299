#include "engine/ui/Image.h"

#include <cmath>

namespace Engine::UI {

void Image::SetFillAmount(float v) {
    fillAmount_ = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}

void Image::FillRects(Render::Rect& r, Render::Rect& uv, FillMethod method, FillOrigin origin,
                      float a) {
    a = Mathf::Clamp01(a);
    if (method == FillMethod::Horizontal) {
        const float w = r.width * a, uw = uv.width * a;
        if (origin == FillOrigin::Right) {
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

void Image::Draw(Render::UiDrawList& list, const Render::Rect& screenRect, Vector2) {
    Render::Rect rect = screenRect;
    Render::Rect uv = sprite ? sprite->uv : Render::Rect(0, 0, 1, 1);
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
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const Color c = DrawColor();
    if (c.a <= 0)
        return;
    list.AddQuad(rect, c, sprite && sprite->texture ? sprite->texture.get() : nullptr, uv);
}

}  // namespace Engine::UI
