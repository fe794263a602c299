#pragma once
// Screen-space 2D draw list for the UI overlay: coloured and textured quads and text,
// in output pixels with the origin at the top-left. Drawn after the 3D scene, in order.
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace Engine::Render {

struct UiVertex {
    Vector2 position{0};
    Vector2 uv{0};
    std::uint32_t color = 0xffffffffu;
};

struct UiDrawCommand {
    const Texture* texture = nullptr;  // nullptr: untextured
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;  // triangles, 6 per quad
    bool clipped = false;
    Rect clip;
};

class UiDrawList {
public:
    void Clear();
    // uv is a rectangle in texture space (0..1, v down from the image's top row).
    void AddQuad(const Rect& rect, Color color, const Texture* texture = nullptr,
                 const Rect& uv = Rect(0, 0, 1, 1));
    // A quad rotated by angle (radians, clockwise on screen) around pivot (0..1 in rect).
    void AddRotatedQuad(const Rect& rect, float angle, Vector2 pivot, Color color,
                        const Texture* texture = nullptr, const Rect& uv = Rect(0, 0, 1, 1));
    // One triangle with a uv per corner (texture space as for quads).
    void AddTriangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], Color color,
                     const Texture* texture = nullptr);
    // Text whose layout box starts at topLeft; returns the laid-out size.
    Vector2 AddText(const Font& font, std::string_view utf8, Vector2 topLeft,
                    const TextLayoutOptions& options, Color color);
    // Glyphs of an existing layout placed at topLeft.
    void AddTextLayout(const Font& font, const TextLayout& layout, Vector2 topLeft, Color color);
    // Later quads are clipped to the rectangle (intersected with the current clip).
    void PushClipRect(const Rect& rect);
    void PopClipRect();

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiDrawCommand>& Commands() const { return commands_; }
    bool Empty() const { return vertices_.empty(); }

private:
    void Corners(const Vector2 (&p)[4], const Rect& uv, Color color, const Texture* texture);
    // Starts or continues the draw command for a texture and the current clip; false when
    // nothing can be drawn.
    bool Begin(Color color, const Texture* texture);
    std::vector<UiVertex> vertices_;
    std::vector<UiDrawCommand> commands_;
    std::vector<Rect> clips_;
};

}  // namespace Engine::Render
