/*
 * Lays out a text and adds it to the draw list. Draw asks Layout for the arranged text,
 * LayoutOrigin places the block in the rectangle, and the outline copies go in before the text
 * itself. Layout keeps its last result and rebuilds it when an input changes, so the pointer it
 * returns refers to a member that a later call may overwrite.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Engine::UI {

Vector2 AnchorFractions(TextAnchor a) {
    const int i = static_cast<int>(a);
    // Relies on the enumerators running row by row, three to a row: value 5 is column 2, row 1,
    // giving (1, 0.5).
    const int column = i % 3, row = i / 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

const Render::Font* Text::ResolveFont() {
    // A default font is kept in the field once found; without one, each call asks again but the
    // error is logged once.
    if (!font)
        font = Render::Font::Default();
    if (!font && !warned_) {
        warned_ = true;
        Log::Error("Text '" + name() + "': no font could be loaded; the text is not drawn");
    }
    return font.get();
}

const Render::TextLayout* Text::Layout(const Render::Rect& screenRect, Vector2 pixelScale) {
    const Render::Font* f = ResolveFont();
    if (!f)
        return nullptr;
    const float size = fontSize * std::fabs(pixelScale.y);
    if (!(size > 0.5f) || !std::isfinite(size))
        return nullptr;
    const float width = wrap ? std::max(1.0f, screenRect.width) : 0.0f;
    const Vector2 frac = AnchorFractions(alignment);
    const int align = frac.x < 0.25f ? 0 : frac.x < 0.75f ? 1 : 2;
    const float spacing = std::isfinite(lineSpacing) && lineSpacing > 0 ? lineSpacing : 1.0f;
    // A value added to the layout options must join this test and the copies below, or a stale
    // layout is returned.
    if (f != cachedFont_ || size != cachedSize_ || width != cachedWidth_ || align != cachedAlign_ ||
        spacing != cachedSpacing_ || text_ != cachedText_) {
        Render::TextLayoutOptions o;
        o.size = size;
        o.maxWidth = width;
        o.align = static_cast<Render::TextAlign>(align);
        o.lineSpacing = spacing;
        layout_ = f->Layout(text_, o);
        cachedFont_ = f;
        cachedSize_ = size;
        cachedWidth_ = width;
        cachedAlign_ = align;
        cachedSpacing_ = spacing;
        cachedText_ = text_;
    }
    return &layout_;
}

Vector2 Text::LayoutOrigin(const Render::Rect& r, const Render::TextLayout& layout) const {
    const Vector2 frac = AnchorFractions(alignment);
    return {r.x + (r.width - layout.size.x) * frac.x, r.y + (r.height - layout.size.y) * frac.y};
}

void Text::Draw(Render::UiDrawList& list, const Render::Rect& screenRect, Vector2 pixelScale) {
    if (text_.empty())
        return;
    const Color c = DrawColor();
    if (c.a <= 0)
        return;
    const Render::TextLayout* layout = Layout(screenRect, pixelScale);
    if (!layout)
        return;
    const Vector2 origin = LayoutOrigin(screenRect, *layout);
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // Scaled by the text's alpha so that the outline fades with it.
        const Color rim(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a);
        // About 1/sqrt(2), which makes the diagonal directions as long as the straight ones.
        const float k = 0.7071f;
        const Vector2 dirs[] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                {k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (const Vector2& d : dirs)
            list.AddTextLayout(*font, *layout, origin + d * outlineWidth * pixelScale, rim);
    }
    list.AddTextLayout(*font, *layout, origin, c);
}

}  // namespace Engine::UI
