#pragma once
// A text element: UTF-8 string drawn with a TrueType font (DejaVu Sans by default, Latin
// and Cyrillic), sized in canvas units, aligned inside its rectangle and wrapped at word
// boundaries when `wrap` is set. The layout is cached until the text or its size changes.
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal (x) and vertical (y) fractions of an anchor: 0, 0.5 or 1.
Vector2 AnchorFractions(TextAnchor a);

class Text : public Graphic {
public:
    Render::FontPtr font;  // null: the default font
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // A dark rim drawn around the glyphs (in canvas units; 0 = none), so numbers read over
    // any background. Its alpha follows the text's.
    float outlineWidth = 0.0f;
    Color outlineColor{0.05f, 0.05f, 0.08f, 0.9f};

    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    // The layout at a pixel scale, as drawn (for tests and measuring).
    const Render::TextLayout* Layout(const Render::Rect& screenRect, Vector2 pixelScale);
    // The top-left of the layout box inside a screen rectangle.
    Vector2 LayoutOrigin(const Render::Rect& screenRect, const Render::TextLayout& layout) const;

    void Draw(Render::UiDrawList& list, const Render::Rect& screenRect,
              Vector2 pixelScale) override;

private:
    const Render::Font* ResolveFont();
    std::string text_;
    // Cache key of the last layout.
    std::string cachedText_;
    const Render::Font* cachedFont_ = nullptr;
    float cachedSize_ = -1, cachedWidth_ = -1, cachedSpacing_ = -1;
    int cachedAlign_ = -1;
    Render::TextLayout layout_;
    bool warned_ = false;
};

}  // namespace Engine::UI
