// The UI draw list: quads become two triangles in screen pixels, commands split where the
// texture or clip changes, clipping nests, invisible quads cost nothing.
#include <gtest/gtest.h>

#include "engine/render/UiDrawList.h"

using namespace Engine;
using namespace Engine::Render;

// Feeds quads, clip rectangles and text to a draw list, then reads back its two outputs: the
// vertices, six per quad, and the commands that group them by texture and clip. Each test builds
// its own list, so no state carries over between them.
TEST(RenderUiDrawList, QuadsShareCommandsUntilTextureOrClipChanges) {
    auto tex = Texture::Solid(Color::Red());
    UiDrawList l;
    l.AddQuad({0, 0, 10, 10}, Color::White());
    l.AddQuad({10, 0, 10, 10}, Color::Green());
    l.AddQuad({20, 0, 10, 10}, Color::White(), tex.get(), {0.5f, 0, 0.5f, 1});
    l.PushClipRect({0, 0, 50, 50});
    l.AddQuad({30, 0, 10, 10}, Color::White(), tex.get());
    l.PopClipRect();
    l.AddQuad({40, 0, 10, 10}, Color::White(), tex.get());
    // The two plain quads share a command of 12 vertices. The last quad has the same texture and
    // clip state as the third but starts a new command, because the clipped quad lies between them
    // and draw order is kept.
    ASSERT_EQ(l.Commands().size(), 4u);
    EXPECT_EQ(l.Commands()[0].vertexCount, 12u);
    EXPECT_EQ(l.Commands()[1].texture, tex.get());
    EXPECT_TRUE(l.Commands()[2].clipped);
    EXPECT_FALSE(l.Commands()[3].clipped);
    EXPECT_EQ(l.Vertices().size(), 30u);
    // Corners and UVs of the textured quad.
    const auto& v = l.Vertices();
    // Two quads of six vertices come first, so the third starts at 12 with its top-left corner; 14
    // is its bottom-right.
    EXPECT_EQ(v[12].position, Vector2(20, 0));
    EXPECT_EQ(v[12].uv, Vector2(0.5f, 0));
    EXPECT_EQ(v[14].position, Vector2(30, 10));
    EXPECT_EQ(v[14].uv, Vector2(1, 1));
    EXPECT_EQ(v[6].color, PackColor(Color::Green()));
}

TEST(RenderUiDrawList, NestedClipsIntersectAndEmptyClipsDropQuads) {
    UiDrawList l;
    l.PushClipRect({0, 0, 100, 100});
    l.PushClipRect({50, 50, 100, 100});
    l.AddQuad({0, 0, 200, 200}, Color::White());
    ASSERT_EQ(l.Commands().size(), 1u);
    // The ranges 0..100 and 50..150 overlap in 50..100 on both axes.
    EXPECT_EQ(l.Commands()[0].clip, Rect(50, 50, 50, 50));
    l.PushClipRect({500, 500, 10, 10});  // disjoint: nothing visible
    l.AddQuad({0, 0, 200, 200}, Color::White());
    EXPECT_EQ(l.Vertices().size(), 6u);
    l.PopClipRect();
    l.PopClipRect();
    l.PopClipRect();
    l.PopClipRect();  // extra pops are harmless
    l.AddQuad({0, 0, 1, 1}, Color::White());
    EXPECT_FALSE(l.Commands().back().clipped);
}

TEST(RenderUiDrawList, InvisibleOrDegenerateQuadsAreSkipped) {
    UiDrawList l;
    l.AddQuad({0, 0, 10, 10}, Color(1, 1, 1, 0));
    l.AddQuad({0, 0, 0, 10}, Color::White());
    l.AddQuad({0, 0, 10, -1}, Color::White());
    // Every ordered comparison with NaN is false, so a plain width <= 0 test would let this quad
    // through.
    l.AddQuad({0, 0, std::nanf(""), 10}, Color::White());
    EXPECT_TRUE(l.Empty());
}

TEST(RenderUiDrawList, RotatedQuadTurnsClockwiseAroundItsPivot) {
    UiDrawList l;
    // The pivot is a fraction of the rectangle, here its centre (5, 5). The corner at offset (-5,
    // -5) turns to (5, -5), which lands on (10, 0).
    l.AddRotatedQuad({0, 0, 10, 10}, Mathf::PI / 2, {0.5f, 0.5f}, Color::White());
    const auto& v = l.Vertices();
    ASSERT_EQ(v.size(), 6u);
    // Top-left corner goes to the top-right on a y-down screen.
    EXPECT_NEAR(v[0].position.x, 10, 1e-4f);
    EXPECT_NEAR(v[0].position.y, 0, 1e-4f);
}

TEST(RenderUiDrawList, TextAddsOneQuadPerVisibleGlyphWithTheAtlas) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    UiDrawList l;
    TextLayoutOptions o;
    o.size = 24;
    const Vector2 size = l.AddText(*font, "Да, ok", {100, 50}, o, Color::White());
    // Five visible characters; the space adds no vertices.
    EXPECT_EQ(l.Vertices().size(), 5u * 6u);
    ASSERT_EQ(l.Commands().size(), 1u);
    EXPECT_EQ(l.Commands()[0].texture, font->Atlas().get());
    EXPECT_GT(size.x, 40);
    for (const auto& v : l.Vertices()) {
        EXPECT_GE(v.position.x, 99);
        EXPECT_GE(v.position.y, 49);
        EXPECT_LE(v.position.y, 50 + size.y + 1);
    }
}
