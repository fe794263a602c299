/*
 * Bakes a fixed set of glyphs from a TrueType font into one atlas texture and lays out UTF-8 text
 * as quads that point into it. Loading packs and rasterises the glyphs at a single pixel height;
 * other sizes are reached by scaling those metrics. Layout decodes the text, breaks it into lines,
 * then aligns the lines and emits the quads, and it only reads the font. The state shared between
 * fonts is the future of the default font, guarded by a mutex.
 */
#include "engine/render/Font.h"

// The packer's own rectangle type, as the stb library was built with it.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine::Render {
namespace {

// Covers first up to, but not including, first + count: {0x20, 0x5F} ends at 0x7E.
struct Range {
    char32_t first;
    int count;
};

// Codepoints baked into every atlas.
constexpr Range kRanges[] = {
    {0x20, 0x7F - 0x20},        // ASCII
    {0xA0, 0x180 - 0xA0},       // Latin-1 supplement and Latin Extended-A
    {0x400, 0x100},             // Cyrillic
    {0x2010, 0x2027 - 0x2010},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},                // euro sign
    {0x2116, 1},                // numero sign
    {0x2122, 1},                // trade mark
    {0xFFFD, 1},                // replacement character
};

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// Malformed input never fails: it turns into replacement characters, and each pass consumes at
// least one byte. As an example, E2 82 AC starts with the value 2 from its lead byte, grows to
// 0x82, then to 0x20AC.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a sequence.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // A sequence cut short (end of text or a non-continuation byte) becomes one U+FFFD
        // for the lead and the continuation bytes seen so far.
        std::size_t seen = 1;
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[at]) & 0x3F);
            ++seen;
        }
        // E2 82 41 gives one U+FFFD for the first two bytes, and 41 is then decoded normally as
        // "A".
        if (!ok) {
            out.push_back(kReplacement);
            i += seen;
            continue;
        }
        // Overlong forms, surrogates and values past the Unicode range: every byte is
        // replaced on its own.
        constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length. C0 80 decodes to 0, below the 0x80 minimum for two
        // bytes, so C0 is replaced here and 80 on the next pass as a stray byte.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

struct Font::Impl {
    std::string name;
    // info keeps a pointer into these bytes and kerning lookups read them during layout, so they
    // must stay alive and unmoved as long as the font.
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info{};
    float bake = 48.0f;
    float bakeScale = 1.0f;                      // font units to bake pixels
    float ascent = 0, descent = 0, lineGap = 0;  // bake pixels
    // pc holds the atlas box, offsets and advance in bake pixels; index is the font's own glyph
    // number, which kerning needs.
    struct Glyph {
        stbtt_packedchar pc{};
        int index = 0;
    };
    std::unordered_map<char32_t, Glyph> glyphs;
    TexturePtr atlas;
    int atlasW = 0, atlasH = 0;

    // Falls back from the codepoint to U+FFFD and then to "?". The result is null only when the
    // font has none of the three, so callers must check it.
    const Glyph* Find(char32_t cp) const {
        auto it = glyphs.find(cp);
        if (it != glyphs.end())
            return &it->second;
        it = glyphs.find(kReplacement);
        if (it != glyphs.end())
            return &it->second;
        it = glyphs.find(U'?');
        return it != glyphs.end() ? &it->second : nullptr;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot open " + path);
        return nullptr;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    // An empty file passes the open check above and is refused by the size check in FromMemory.
    return FromMemory(std::move(data), bakePixelHeight, path);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> ttf, float bakePixelHeight,
                                       std::string name) {
    // stb_truetype trusts the file it parses, so only fonts shipped with the system or the
    // game are loaded here; the checks below catch missing or truncated files.
    auto impl = std::make_unique<Impl>();
    impl->name = std::move(name);
    impl->data = std::move(ttf);
    impl->bake = Mathf::Clamp(bakePixelHeight, 8.0f, 128.0f);
    // Fewer than 12 bytes cannot hold the font header, so stb_truetype is not asked to read them.
    // Index 0 picks the first font when the file is a collection.
    const int offset =
        impl->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error("Font: " + impl->name + " is not a TrueType font");
        return nullptr;
    }
    // This scale makes ascent minus descent equal to the bake height. Descent is normally
    // negative, which is why LineHeight subtracts it.
    impl->bakeScale = stbtt_ScaleForPixelHeight(&impl->info, impl->bake);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
    impl->ascent = static_cast<float>(asc) * impl->bakeScale;
    impl->descent = static_cast<float>(desc) * impl->bakeScale;
    impl->lineGap = static_cast<float>(gap) * impl->bakeScale;

    // The pack ranges below keep raw pointers into these inner vectors, so each is sized before
    // its pointer is taken and must not be resized while the ranges are in use.
    std::vector<std::vector<stbtt_packedchar>> packed(std::size(kRanges));
    std::vector<stbtt_pack_range> ranges;
    int glyphCount = 0;
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        packed[r].resize(static_cast<std::size_t>(kRanges[r].count));
        stbtt_pack_range pr{};
        pr.font_size = impl->bake;
        pr.first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
        pr.num_chars = kRanges[r].count;
        pr.chardata_for_range = packed[r].data();
        ranges.push_back(pr);
        glyphCount += kRanges[r].count;
    }
    // The boxes are placed first for each size in turn, and the glyphs drawn only into the
    // first size that takes them all: a size that is too small costs no rasterising.
    std::vector<stbrp_rect> rects(static_cast<std::size_t>(glyphCount));
    std::vector<std::uint8_t> bitmap;
    constexpr int kSizes[][2] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
    bool done = false;
    for (const auto& sz : kSizes) {
        const int w = sz[0], h = sz[1];
        stbtt_pack_context pc;
        // No pixel buffer is attached yet, since only boxes are placed at first. The padding of 2
        // keeps linear filtering from picking up neighbouring glyphs.
        if (!stbtt_PackBegin(&pc, nullptr, w, h, 0, 2, nullptr))
            continue;
        const int n = stbtt_PackFontRangesGatherRects(
            &pc, &impl->info, ranges.data(), static_cast<int>(ranges.size()), rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        bool fits = true;
        // A single box left unplaced rules this size out, and the loop goes on to the next one.
        for (int i = 0; i < n && fits; ++i)
            fits = rects[static_cast<std::size_t>(i)].was_packed != 0;
        if (fits) {
            bitmap.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            pc.pixels = bitmap.data();
            done = stbtt_PackFontRangesRenderIntoRects(&pc, &impl->info, ranges.data(),
                                                       static_cast<int>(ranges.size()),
                                                       rects.data()) != 0;
        }
        // Runs whether or not the glyphs fitted, because it frees what stbtt_PackBegin allocated
        // for this size.
        stbtt_PackEnd(&pc);
        if (done) {
            impl->atlasW = w;
            impl->atlasH = h;
            break;
        }
    }
    if (!done) {
        Log::Error("Font: glyphs of " + impl->name + " do not fit an atlas");
        return nullptr;
    }
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        for (int k = 0; k < kRanges[r].count; ++k) {
            const char32_t cp = kRanges[r].first + static_cast<char32_t>(k);
            const int index = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp));
            // Index 0 is the font's missing-glyph shape. Leaving it out of the map lets HasGlyph
            // answer false and Find use its fallbacks.
            if (index == 0)
                continue;  // the font has no such glyph
            impl->glyphs[cp] = {packed[r][static_cast<std::size_t>(k)], index};
        }
    }
    std::vector<std::uint8_t> rgba(bitmap.size() * 4);
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        // Colour is white throughout and coverage goes into alpha, so filtering at glyph edges
        // does not blend in a dark colour. A coverage of 128 becomes 255, 255, 255, 128.
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = bitmap[i];
    }
    impl->atlas = std::make_shared<Texture>(impl->atlasW, impl->atlasH, std::move(rgba),
                                            TextureFilter::Linear, TextureWrap::Clamp, true);
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

namespace {

// The default font, loading or loaded: whoever asks first starts it, on a worker thread when
// asked through PreloadDefault.
std::shared_future<std::shared_ptr<Font>> DefaultFontLoad(std::launch how) {
    static std::mutex mutex;
    static std::shared_future<std::shared_ptr<Font>> load;
    const std::lock_guard<std::mutex> lock(mutex);
    // The first caller's launch policy stays in force. A deferred load runs in the first get(),
    // outside this lock; an async load is already under way and get() only waits for it.
    if (!load.valid())
        load = std::async(how, [] { return Font::Load(SNOUT_DEFAULT_FONT); }).share();
    return load;
}

}  // namespace

void Font::PreloadDefault() {
    // Dropping the returned future does not block, because the static copy still refers to the
    // same load.
    DefaultFontLoad(std::launch::async);
}

// Returns null when the default font could not be loaded, and that null is kept too: the load is
// not tried again.
std::shared_ptr<Font> Font::Default() {
    // Kept after the first call, so later calls neither lock nor wait.
    static const std::shared_ptr<Font> font = DefaultFontLoad(std::launch::deferred).get();
    return font;
}

const std::string& Font::Name() const {
    return impl_->name;
}
const TexturePtr& Font::Atlas() const {
    return impl_->atlas;
}
float Font::BakeSize() const {
    return impl_->bake;
}
float Font::Ascent(float size) const {
    // Metrics are stored in bake pixels, so with a bake height of 48 an ascent of 36 becomes 18 at
    // size 24.
    return impl_->ascent * size / impl_->bake;
}
float Font::Descent(float size) const {
    return impl_->descent * size / impl_->bake;
}
float Font::LineHeight(float size) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * size / impl_->bake;
}
// Asks for the exact codepoint, without the fallbacks that Find applies.
bool Font::HasGlyph(char32_t cp) const {
    return impl_->glyphs.count(cp) != 0;
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    TextLayoutOptions o;
    o.size = size;
    return Layout(utf8, o).size.x;
}

// Works in two passes. The first places glyphs on lines that start at x = 0 and records the line
// widths; the second can align only once these are known, because without a maximum width the box
// is as wide as the widest line.
TextLayout Font::Layout(std::string_view utf8, const TextLayoutOptions& options) const {
    const Impl& f = *impl_;
    TextLayout out;
    const float size = std::max(0.0f, options.size);
    const float s = size / f.bake;
    const float maxWidth = std::max(0.0f, options.maxWidth);
    out.lineHeight = LineHeight(size) * std::max(0.0f, options.lineSpacing);
    out.ascent = Ascent(size);
    const std::u32string text = DecodeUtf8(utf8);

    struct Placed {
        const Impl::Glyph* g;
        float x;
        std::size_t index;
    };
    // Starts with one empty line, so empty text still has the height of a line and lines.size() -
    // 1 cannot wrap around. widths must grow together with lines.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<float> widths(1, 0.0f);
    float pen = 0;
    int prevIndex = 0;
    auto newLine = [&] {
        lines.emplace_back();
        widths.push_back(0);
        pen = 0;
        // Zero means no previous glyph, so there is no kerning across a line break.
        prevIndex = 0;
    };
    auto advance = [&](const Impl::Glyph* g) {
        float kern = 0;
        if (prevIndex != 0)
            kern = static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, prevIndex, g->index)) *
                   f.bakeScale * s;
        return std::pair{kern, g->pc.xadvance * s};
    };
    const Impl::Glyph* space = f.Find(U' ');
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U'\n') {
            newLine();
            ++i;
            continue;
        }
        if (c == U'\r') {
            ++i;
            continue;
        }
        // White space moves only the pen. Widths are updated when a glyph is placed, so trailing
        // spaces do not count: "ab " is as wide as "ab". A tab is four spaces wide and does not
        // align to columns.
        if (c == U' ' || c == U'\t') {
            if (space)
                pen += space->pc.xadvance * s * (c == U'\t' ? 4.0f : 1.0f);
            prevIndex = 0;
            ++i;
            continue;
        }
        // One word: measure it, wrap before it when it does not fit the current line.
        std::size_t j = i;
        float wordWidth = 0;
        // Measures with a copy, so the placing loop below starts from the same kerning state.
        int prev = prevIndex;
        while (j < text.size() && text[j] != U' ' && text[j] != U'\t' && text[j] != U'\n' &&
               text[j] != U'\r') {
            if (const auto* g = f.Find(text[j])) {
                if (prev != 0)
                    wordWidth +=
                        static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, prev, g->index)) *
                        f.bakeScale * s;
                wordWidth += g->pc.xadvance * s;
                prev = g->index;
            }
            ++j;
        }
        // With a maximum of 100, a pen at 70 and a word of 40, the sum of 110 moves the word to a
        // new line. The check for an empty line keeps an overlong word from leaving a blank line
        // before it.
        if (maxWidth > 0 && !lines.back().empty() && pen + wordWidth > maxWidth)
            newLine();
        for (; i < j; ++i) {
            const auto* g = f.Find(text[i]);
            if (!g)
                continue;
            auto [kern, adv] = advance(g);
            // A word longer than the line breaks between letters.
            if (maxWidth > 0 && !lines.back().empty() && pen + kern + adv > maxWidth) {
                newLine();
                // The glyph now starts its line, so the kerning against the last glyph of the
                // previous line no longer applies.
                kern = 0;
            }
            pen += kern;
            // The index counts decoded codepoints, not UTF-8 bytes.
            lines.back().push_back({g, pen, i});
            pen += adv;
            widths.back() = pen;
            prevIndex = g->index;
        }
    }

    float widest = 0;
    for (float w : widths)
        widest = std::max(widest, w);
    // With a maximum width of 200, a line of 120 is shifted by 40 when centred and by 80 when
    // right-aligned, and the reported width is 200.
    const float boxWidth = maxWidth > 0 ? maxWidth : widest;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float shift = 0;
        if (options.align == TextAlign::Center)
            shift = (boxWidth - widths[l]) * 0.5f;
        if (options.align == TextAlign::Right)
            shift = boxWidth - widths[l];
        // y grows downwards from the top of the box, so the first baseline lies one ascent below
        // it.
        const float baseline = out.ascent + static_cast<float>(l) * out.lineHeight;
        for (const Placed& p : lines[l]) {
            const stbtt_packedchar& pc = p.g->pc;
            if (pc.x1 <= pc.x0 || pc.y1 <= pc.y0)
                continue;  // blank glyph
            GlyphQuad q;
            q.rect = {shift + p.x + pc.xoff * s, baseline + pc.yoff * s, (pc.xoff2 - pc.xoff) * s,
                      (pc.yoff2 - pc.yoff) * s};
            q.uv = {static_cast<float>(pc.x0) / static_cast<float>(f.atlasW),
                    static_cast<float>(pc.y0) / static_cast<float>(f.atlasH),
                    static_cast<float>(pc.x1 - pc.x0) / static_cast<float>(f.atlasW),
                    static_cast<float>(pc.y1 - pc.y0) / static_cast<float>(f.atlasH)};
            q.sourceIndex = p.index;
            out.glyphs.push_back(q);
        }
    }
    out.lineWidths = widths;
    // The first line takes ascent minus descent and later ones a full line step: 20 + 2 * 24 = 68
    // for three lines of size 20 with a line height of 24.
    out.size = {boxWidth, Ascent(size) - Descent(size) +
                              static_cast<float>(lines.size() - 1) * out.lineHeight};
    return out;
}

}  // namespace Engine::Render
