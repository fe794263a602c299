#pragma once
// A coloured, optionally textured rectangle. Filled images show only fillAmount (0..1) of
// themselves, cut horizontally or vertically from the chosen origin (a health bar is a
// horizontal fill from the left), or swept like a clock hand from twelve o'clock, clockwise
// (Radial360).
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// A region of a texture.
struct Sprite {
    Render::TexturePtr texture;
    Render::Rect uv{0, 0, 1, 1};
};
using SpritePtr = std::shared_ptr<Sprite>;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Top, Bottom };

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number reads as 0.
    void SetFillAmount(float v);

    // The part of a rectangle (and of the uv rectangle) a fill leaves visible.
    static void FillRects(Render::Rect& rect, Render::Rect& uv, FillMethod method,
                          FillOrigin origin, float amount);

    // The outline of a clock sweep over a rectangle: the centre, then the points where the
    // hand meets the border from twelve o'clock to `amount` of the turn (corners included).
    static std::vector<Vector2> RadialOutline(const Render::Rect& rect, float amount);

    void Draw(Render::UiDrawList& list, const Render::Rect& screenRect,
              Vector2 pixelScale) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace Engine::UI
