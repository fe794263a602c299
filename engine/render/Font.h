#pragma once
// TrueType fonts rasterised once into an atlas (Latin, Latin-1, Latin Extended-A, Cyrillic
// and common punctuation), plus text layout: lines, word wrap, alignment, kerning. The UI
// and world-space text both lay out through here and draw the glyph quads with the atlas.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace Engine::Render {

enum class TextAlign { Left, Center, Right };

struct TextLayoutOptions {
    float size = 32.0f;     // pixel height of the font's ascent-to-descent span
    float maxWidth = 0.0f;  // wrap at word boundaries beyond this width; 0 = no wrapping
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1.0f;  // multiplies the font's line height
};

struct GlyphQuad {
    Rect rect;                    // relative to the layout's top-left corner, y down
    Rect uv;                      // in the atlas, 0..1
    std::size_t sourceIndex = 0;  // index of the codepoint in the decoded text
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<float> lineWidths;
    Vector2 size{0};  // widest line (or maxWidth when wrapping) by the height of all lines
    float lineHeight = 0.0f;
    float ascent = 0.0f;  // baseline of the first line below the top
};

// Decodes UTF-8; malformed bytes become U+FFFD instead of failing.
std::u32string DecodeUtf8(std::string_view text);

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr and a log line when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path, float bakePixelHeight = 48.0f);
    static std::shared_ptr<Font> FromMemory(std::vector<std::uint8_t> ttf,
                                            float bakePixelHeight = 48.0f,
                                            std::string name = "memory");
    // DejaVu Sans, loaded on first use and shared.
    static std::shared_ptr<Font> Default();
    // Starts loading the default font on a worker thread (baking its atlas takes a while), so
    // that it is ready, or nearly, when Default() is first called. Calls after the first, or
    // after Default(), do nothing.
    static void PreloadDefault();

    const std::string& Name() const;
    const TexturePtr& Atlas() const;
    float BakeSize() const;
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    // True when the atlas holds a real glyph for the codepoint; others draw as U+FFFD.
    bool HasGlyph(char32_t codepoint) const;
    float MeasureWidth(std::string_view utf8, float size) const;
    TextLayout Layout(std::string_view utf8, const TextLayoutOptions& options) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace Engine::Render
