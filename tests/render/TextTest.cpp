// UTF-8 decoding and font layout: Latin and Cyrillic glyphs exist, wrapping never exceeds
// the width, alignment moves lines, malformed text and missing fonts degrade gracefully.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

using namespace Engine;
using namespace Engine::Render;

// Follows text from raw bytes to placed glyph quads: DecodeUtf8 turns bytes into code points, and
// Font::Layout turns a string into glyph rectangles, atlas UVs and line widths. The layout tests
// share a fixture that fetches the default font before each test. The last two tests work without
// it, giving the loaders unusable input and asking for the default font from several threads at
// once.
TEST(RenderText, DecodeUtf8HandlesValidAndMalformedInput) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Bad bytes are replaced piece by piece, not as a whole. C0 can't start a sequence and AF
    // can't stand alone, so C0 AF gives two U+FFFD, and the surrogate ED A0 80 gives three. E2 82
    // is a valid beginning cut short, so it gives one, and the A that stopped it is kept.
    const Case cases[] = {
        {"Abc", U"Abc"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", U"При"},  // Cyrillic
        {"\xE2\x82\xAC", U"\u20AC"},           // euro, 3 bytes
        {"\xF0\x9F\x98\x80", U"\U0001F600"},   // 4 bytes
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // invalid lead byte
        {"\xD0", U"\uFFFD"},                      // truncated sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // UTF-16 surrogate
        {"\xE2\x82"
         "A",
         U"\uFFFDA"},  // cut short by ASCII
        {"", U""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DecodeUtf8(c.in), c.out);
    }
}

class RenderFont : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests below may
        // dereference font without checking it.
        ASSERT_NE(font, nullptr) << "DejaVu Sans must be installed (fonts-dejavu-core)";
    }
    std::shared_ptr<Font> font;
};

TEST_F(RenderFont, AtlasHoldsLatinAndCyrillicGlyphs) {
    for (char32_t c :
         std::u32string(U"AZaz09!?ÄéçÀñАЯабвгдеёжзийклмнопрстуфхцчшщъыьэюяЁІЇЄҐ€№…—«»"))
        EXPECT_TRUE(font->HasGlyph(c)) << static_cast<std::uint32_t>(c);
    EXPECT_FALSE(font->HasGlyph(U'\u4E2D'));  // CJK is not baked
    ASSERT_NE(font->Atlas(), nullptr);
    // Glyph coverage really landed in the atlas.
    std::size_t inked = 0;
    const auto& px = font->Atlas()->Pixels();
    // Starts at index 3 and steps by 4 to read only the fourth component of each pixel, its alpha.
    // Values above 128 count as inked.
    for (std::size_t i = 3; i < px.size(); i += 4)
        inked += px[i] > 128;
    EXPECT_GT(inked, 10000u);
}

TEST_F(RenderFont, LayoutScalesWithSizeAndPlacesGlyphsLeftToRight) {
    TextLayoutOptions o;
    o.size = 20;
    const TextLayout small = font->Layout("Привет, world", o);
    o.size = 40;
    const TextLayout big = font->Layout("Привет, world", o);
    // Six letters, a comma and five letters make 12 quads.
    ASSERT_EQ(small.glyphs.size(), 12u);  // the space draws no quad
    EXPECT_NEAR(big.size.x, small.size.x * 2, 1.0f);
    EXPECT_NEAR(big.lineHeight, small.lineHeight * 2, 0.01f);
    for (std::size_t i = 1; i < big.glyphs.size(); ++i)
        EXPECT_GT(big.glyphs[i].rect.x, big.glyphs[i - 1].rect.x);
    for (const auto& g : big.glyphs) {
        EXPECT_GE(g.rect.y, -1.0f);
        EXPECT_LE(g.rect.YMax(), big.size.y + 1.0f);
        EXPECT_GT(g.uv.width, 0.0f);
        EXPECT_LE(g.uv.XMax(), 1.0f);
    }
}

TEST_F(RenderFont, WrapsAtWordsWithinMaxWidthAndBreaksLongWords) {
    TextLayoutOptions o;
    o.size = 24;
    o.maxWidth = 150;
    const TextLayout l = font->Layout("Съешь же ещё этих мягких французских булок", o);
    EXPECT_GE(l.lineWidths.size(), 3u);
    for (float w : l.lineWidths)
        EXPECT_LE(w, 150.0f + 0.01f);
    for (const auto& g : l.glyphs)
        EXPECT_LE(g.rect.XMax(), 150.0f + 2.0f);
    // Line height is counted only between lines, and the block is closed by one ascent and
    // descent. Three lines are 2 * lineHeight + ascent - descent tall; subtracting the descent
    // adds height because it is negative below the baseline.
    EXPECT_NEAR(l.size.y,
                l.lineHeight * static_cast<float>(l.lineWidths.size() - 1) + font->Ascent(24) -
                    font->Descent(24),
                0.01f);

    // With no space to wrap at, the word has to be split between letters.
    const TextLayout longWord = font->Layout("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", o);
    EXPECT_GE(longWord.lineWidths.size(), 2u);
    for (float w : longWord.lineWidths)
        EXPECT_LE(w, 150.0f + 0.01f);
    EXPECT_EQ(longWord.glyphs.size(), 32u);  // no letter lost at the breaks

    // A maxWidth of 0 turns wrapping off, so only the newlines break lines, and \r\n counts as one
    // break.
    o.maxWidth = 0;
    EXPECT_EQ(font->Layout("one\ntwo\r\nthree", o).lineWidths.size(), 3u);
}

TEST_F(RenderFont, AlignmentShiftsEachLineWithinTheBox) {
    TextLayoutOptions o;
    o.size = 30;
    o.maxWidth = 400;
    // The lambda captures o by reference, so each call leaves its alignment behind in o.
    auto firstX = [&](TextAlign a) {
        o.align = a;
        return font->Layout("Hi", o).glyphs.front().rect.x;
    };
    const float left = firstX(TextAlign::Left), center = firstX(TextAlign::Center),
                right = firstX(TextAlign::Right);
    o.align = TextAlign::Left;
    const float width = font->Layout("Hi", o).lineWidths[0];
    EXPECT_NEAR(center - left, (400 - width) / 2, 0.5f);
    EXPECT_NEAR(right - left, 400 - width, 0.5f);
}

TEST_F(RenderFont, UnknownCodepointsDrawAsReplacementAndEmptyTextIsEmpty) {
    TextLayoutOptions o;
    const TextLayout cjk = font->Layout("\xE4\xB8\xAD", o);  // U+4E2D, not in the atlas
    const TextLayout repl = font->Layout("\xEF\xBF\xBD", o);
    ASSERT_EQ(cjk.glyphs.size(), 1u);
    ASSERT_EQ(repl.glyphs.size(), 1u);
    // Equal UVs show that both strings sample the same spot in the atlas.
    EXPECT_EQ(cjk.glyphs[0].uv, repl.glyphs[0].uv);
    const TextLayout empty = font->Layout("", o);
    EXPECT_TRUE(empty.glyphs.empty());
    EXPECT_EQ(empty.size.x, 0.0f);
}

TEST(RenderFontLoad, MissingOrBogusFontFilesReturnNullAndLog) {
    // Must exist before the loads below, or their messages would not be captured.
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    EXPECT_EQ(Font::FromMemory({1, 2, 3}), nullptr);
    EXPECT_EQ(Font::FromMemory(std::vector<std::uint8_t>(64, 0)), nullptr);
    EXPECT_TRUE(log.Contains("not a TrueType font"));
}

// The default font may be asked for from a worker (PreloadDefault) and from the main thread at
// once: every caller gets the same, fully baked font.
TEST(RenderFontDefault, PreloadAndDefaultFromSeveralThreadsShareOneFont) {
    // Sized before the threads start, so each one writes its own element without a lock and the
    // storage never moves.
    std::vector<std::shared_ptr<Font>> seen(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            // Threads 0, 2 and 4 preload first while the odd ones go straight to Default, so both
            // entry points compete for the first load.
            if (i % 2 == 0)
                Font::PreloadDefault();
            seen[i] = Font::Default();
        });
    // Joining makes the writes to seen visible here, and destroying a thread that is still
    // joinable would end the program.
    for (auto& t : threads)
        t.join();
    Font::PreloadDefault();  // after the load: nothing more happens
    // Checked first because six null pointers would also compare equal.
    ASSERT_NE(seen[0], nullptr);
    for (const auto& f : seen)
        EXPECT_EQ(f, seen[0]);
    EXPECT_EQ(Font::Default(), seen[0]);
    EXPECT_TRUE(seen[0]->HasGlyph(U'A'));
    ASSERT_NE(seen[0]->Atlas(), nullptr);
    EXPECT_GT(seen[0]->Atlas()->Width(), 0);
}
