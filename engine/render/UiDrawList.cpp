/*
 * Collects UI shapes into one vertex list, cut into commands that each cover a run of vertices
 * with the same texture and clip. Quads and glyphs go through Corners; it and AddTriangle call
 * Begin first, which decides whether to draw and opens a command when needed. The top of the clip
 * stack applies to shapes added while it is there, so a push must come before the shapes it should
 * cut.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {

void UiDrawList::Clear() {
    vertices_.clear();
    commands_.clear();
    clips_.clear();
}

// After true, the caller must append its vertices and raise the last command's vertexCount by the
// same number; false means nothing would show.
bool UiDrawList::Begin(Color color, const Texture* texture) {
    if (color.a <= 0.0f)
        return false;
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect();
    if (clipped && (clip.width <= 0 || clip.height <= 0))
        return false;
    // Only the last command is compared, which keeps the drawing order: textures A, B, A make
    // three commands, not two.
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().clipped != clipped || (clipped && !(commands_.back().clip == clip))) {
        UiDrawCommand cmd;
        cmd.texture = texture;
        cmd.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        cmd.clipped = clipped;
        cmd.clip = clip;
        commands_.push_back(cmd);
    }
    return true;
}

void UiDrawList::Corners(const Vector2 (&p)[4], const Rect& uv, Color color,
                         const Texture* texture) {
    if (!Begin(color, texture))
        return;
    const std::uint32_t c = PackColor(color);
    const Vector2 t[4] = {
        {uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}, {uv.x, uv.YMax()}};
    // Two triangles split along the diagonal from corner 0 to corner 2; there is no index list, so
    // those corners are stored twice.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({p[i], t[i], c});
    commands_.back().vertexCount += 6;
}

void UiDrawList::AddTriangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], Color color,
                             const Texture* texture) {
    if (!Begin(color, texture))
        return;
    const std::uint32_t c = PackColor(color);
    for (int i = 0; i < 3; ++i)
        vertices_.push_back({p[i], uv[i], c});
    commands_.back().vertexCount += 3;
}

void UiDrawList::AddQuad(const Rect& r, Color color, const Texture* texture, const Rect& uv) {
    // The negated tests also reject sizes that are not a number.
    if (!(r.width > 0) || !(r.height > 0))
        return;
    const Vector2 p[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    Corners(p, uv, color, texture);
}

void UiDrawList::AddRotatedQuad(const Rect& r, float angle, Vector2 pivot, Color color,
                                const Texture* texture, const Rect& uv) {
    if (!(r.width > 0) || !(r.height > 0))
        return;
    // The pivot is a fraction of the rectangle: for x 10, width 100 and pivot 0.5 the centre of
    // rotation is at x 60. The angle is in radians, and with y growing down a positive one turns
    // clockwise on screen.
    const Vector2 o{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    const float cs = std::cos(angle), sn = std::sin(angle);
    auto rot = [&](Vector2 q) {
        const Vector2 d = q - o;
        return Vector2{o.x + d.x * cs - d.y * sn, o.y + d.x * sn + d.y * cs};
    };
    const Vector2 p[4] = {rot({r.x, r.y}), rot({r.XMax(), r.y}), rot({r.XMax(), r.YMax()}),
                          rot({r.x, r.YMax()})};
    Corners(p, uv, color, texture);
}

void UiDrawList::AddTextLayout(const Font& font, const TextLayout& layout, Vector2 topLeft,
                               Color color) {
    // Commands keep this raw pointer, so the atlas must still exist when the list is drawn.
    const Texture* atlas = font.Atlas().get();
    for (const GlyphQuad& g : layout.glyphs) {
        AddQuad({topLeft.x + g.rect.x, topLeft.y + g.rect.y, g.rect.width, g.rect.height}, color,
                atlas, g.uv);
    }
}

Vector2 UiDrawList::AddText(const Font& font, std::string_view utf8, Vector2 topLeft,
                            const TextLayoutOptions& options, Color color) {
    const TextLayout layout = font.Layout(utf8, options);
    AddTextLayout(font, layout, topLeft, color);
    return layout.size;
}

void UiDrawList::PushClipRect(const Rect& rect) {
    Rect r = rect;
    if (!clips_.empty()) {
        const Rect& p = clips_.back();
        const float x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
        const float x1 = std::min(r.XMax(), p.XMax()), y1 = std::min(r.YMax(), p.YMax());
        // A parent spanning 0 to 100 cuts a child spanning 80 to 130 to width 20. A child starting
        // at 150 gets width 0, not -50, and Begin then skips its shapes.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void UiDrawList::PopClipRect() {
    // A pop with no matching push is ignored.
    if (!clips_.empty())
        clips_.pop_back();
}

}  // namespace Engine::Render
