/*
 * Checks the geometry that images and text hand to the renderer. One test runs the fill arithmetic
 * on plain rectangles. The others build elements on the fixture's canvas, set up their graphics
 * and read the result from ui->BuildDrawList(), where a quad is six vertices, or from the text
 * layout itself. Y grows downwards, so expected values follow by hand from an element's position
 * and size.
 */
#include "UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

TEST(ImageFill, FillCutsTheRectangleFromItsOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Render::Rect rect, uv;
    };
    const Render::Rect full(10, 20, 200, 100);
    // A fill anchored at the far edge moves the origin as well as the size. Right at 0.25 keeps 50
    // of 200 px, so x is 10 + 200 - 50 = 160 and u starts at 0.75. Bottom at 0.5 starts at y 20 +
    // 50 = 70. Amounts outside 0..1 are clamped: 1.7 gives the full rectangle and -1 gives zero
    // width.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {10, 20, 50, 100}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal,
         FillOrigin::Right,
         0.25f,
         {160, 20, 50, 100},
         {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {10, 70, 200, 50}, {0, 0.5f, 1, 0.5f}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {10, 20, 200, 50}, {0, 0, 1, 0.5f}},
        {FillMethod::Horizontal, FillOrigin::Left, 1.7f, {10, 20, 200, 100}, {0, 0, 1, 1}},
        {FillMethod::Horizontal, FillOrigin::Left, -1.0f, {10, 20, 0, 100}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // FillRects changes both rectangles in place, so each case starts from new copies.
        Render::Rect r = full, uv(0, 0, 1, 1);
        Image::FillRects(r, uv, c.method, c.origin, c.amount);
        EXPECT_EQ(r, c.rect) << static_cast<int>(c.method) << "/" << static_cast<int>(c.origin)
                             << " " << c.amount;
        EXPECT_EQ(uv, c.uv);
    }
}

class Drawing : public UiTest {};

TEST_F(Drawing, HealthBarDrawsItsFilledPartAndNothingWhenEmpty) {
    auto* rt = Element("health", 100, 50, 400, 20);
    auto* bar = rt->gameObject()->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->color = {0, 1, 0, 1};
    bar->SetFillAmount(0.5f);
    const auto& list = ui->BuildDrawList();
    ASSERT_EQ(list.Vertices().size(), 6u);
    float maxX = 0;
    for (const auto& v : list.Vertices())
        maxX = std::max(maxX, v.position.x);
    // The bar spans x 100..500, and half of its 400 px ends at 300.
    EXPECT_FLOAT_EQ(maxX, 300.0f);
    EXPECT_EQ(list.Vertices()[0].color, Render::PackColor({0, 1, 0, 1}));
    // Comparisons with NaN are false, so a simple min/max clamp can let it through. The setter has
    // to turn it into 0, which draws no quad at all.
    bar->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_TRUE(ui->BuildDrawList().Empty());
}

TEST_F(Drawing, ChildrenDrawOverParentsInHierarchyOrder) {
    auto* back = Element("back", 0, 0, 100, 100);
    back->gameObject()->AddComponent<Image>()->color = {1, 0, 0, 1};
    auto* front = Element("front", 10, 10, 20, 20, back->gameObject());
    front->gameObject()->AddComponent<Image>()->color = {0, 0, 1, 1};
    const auto& list = ui->BuildDrawList();
    // Two images make two quads, so vertex 0 belongs to the parent and vertex 6 is the first of
    // the child. The raycast below must agree with this order and return the element drawn last.
    ASSERT_EQ(list.Vertices().size(), 12u);
    EXPECT_EQ(list.Vertices()[0].color, Render::PackColor({1, 0, 0, 1}));
    EXPECT_EQ(list.Vertices()[6].color, Render::PackColor({0, 0, 1, 1}));
    EXPECT_EQ(ui->Raycast({15, 15}), front->gameObject());
}

TEST_F(Drawing, TextDrawsLatinAndCyrillicAlignedAndWrapped) {
    auto* rt = Element("label", 100, 100, 300, 200);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetText("Score Очки");
    text->fontSize = 30;
    ASSERT_NE(Render::Font::Default(), nullptr) << "DejaVu Sans must be installed";
    const auto& list = ui->BuildDrawList();
    EXPECT_EQ(list.Vertices().size(), 9u * 6u) << "one quad per visible glyph, the space has none";
    EXPECT_TRUE(Render::Font::Default()->HasGlyph(U'О'));

    const Render::Rect screen = rt->ScreenRect();
    text->wrap = false;
    const Render::TextLayout* one = text->Layout(screen, {1, 1});
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->lineWidths.size(), 1u);
    struct Case {
        TextAnchor a;
        float x, y;  // expected origin of the layout box
    };
    // The size is copied out, so the expected origins don't depend on what later Layout calls do
    // to the object behind the pointer.
    const float w = one->size.x, h = one->size.y;
    EXPECT_LT(w, 300.0f);
    for (const Case c : {Case{TextAnchor::UpperLeft, 100, 100},
                         Case{TextAnchor::MiddleCenter, 100 + (300 - w) / 2, 100 + (200 - h) / 2},
                         Case{TextAnchor::LowerRight, 400 - w, 300 - h}}) {
        text->alignment = c.a;
        const Render::TextLayout* l = text->Layout(screen, {1, 1});
        const Vector2 o = text->LayoutOrigin(screen, *l);
        EXPECT_NEAR(o.x, c.x, 1e-3f) << static_cast<int>(c.a);
        EXPECT_NEAR(o.y, c.y, 1e-3f) << static_cast<int>(c.a);
    }
    text->wrap = true;
    text->alignment = TextAnchor::UpperLeft;
    text->SetText("Destroy twenty cars before the police catch you");
    const Render::TextLayout* wrapped = text->Layout(screen, {1, 1});
    EXPECT_GT(wrapped->lineWidths.size(), 1u);
    for (float lw : wrapped->lineWidths)
        EXPECT_LE(lw, 300.0f + 1e-3f);
    // Twice the canvas scale: twice the pixel size.
    ui->SetScreenSize(2560, 1440);
    text->SetText("Score");
    // The line height is read as a number before the second Layout call, for the same reason as
    // the size above. The 1% tolerance leaves room for rounding of glyph metrics.
    const float smallH = text->Layout(screen, {1, 1})->lineHeight;
    const float bigH = text->Layout(rt->ScreenRect(), {2, 2})->lineHeight;
    EXPECT_NEAR(bigH, smallH * 2, 0.01f * smallH);
}

}  // namespace
