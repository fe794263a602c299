// The clock sweep of a filled image covers the part of the rectangle it should.
#include <gtest/gtest.h>

#include "engine/render/UiDrawList.h"
#include "engine/ui/Image.h"

namespace {

// Checks a radially filled image by geometry: first the outline computed for a fill amount, then
// the vertices that drawing puts in the list. FanArea adds up the triangles that share the
// outline's first point, so fewer than three points give 0. Each triangle counts as positive, so
// the area says nothing of direction; the quarter's end points check that.
float FanArea(const std::vector<Engine::Vector2>& p) {
    float area = 0;
    for (std::size_t i = 2; i < p.size(); ++i) {
        const Engine::Vector2 a = p[i - 1] - p[0], b = p[i] - p[0];
        area += 0.5f * std::fabs(a.x * b.y - a.y * b.x);
    }
    return area;
}

TEST(RadialFill, SweepsClockwiseFromTwelveOverTheWholeRectangle) {
    const Engine::Render::Rect square{10, 20, 100, 100};
    // The square holds 10000 units, so an eighth must cover 1250, within one unit.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_NEAR(FanArea(Engine::UI::Image::RadialOutline(square, amount)), amount * 10000, 1.0f)
            << amount;
    EXPECT_TRUE(Engine::UI::Image::RadialOutline(square, 0).empty());
    // A quarter starts at twelve o'clock and ends at three.
    const auto quarter = Engine::UI::Image::RadialOutline(square, 0.25f);
    // The square's centre is (60, 70) and y grows downwards, so twelve o'clock is (60, 20) and
    // three o'clock is (110, 70).
    EXPECT_NEAR(quarter[1].x, 60, 1e-3f);
    EXPECT_NEAR(quarter[1].y, 20, 1e-3f);
    EXPECT_NEAR(quarter.back().x, 110, 1e-3f);
    EXPECT_NEAR(quarter.back().y, 70, 1e-3f);
}

TEST(RadialFill, DrawsTrianglesOnlyForTheFilledPart) {
    Engine::UI::Image image;
    image.type = Engine::UI::ImageType::Filled;
    image.fillMethod = Engine::UI::FillMethod::Radial360;
    Engine::Render::UiDrawList list;
    image.SetFillAmount(0);
    image.Draw(list, {0, 0, 50, 50}, {1, 1});
    EXPECT_TRUE(list.Empty());
    image.SetFillAmount(0.5f);
    image.Draw(list, {0, 0, 50, 50}, {1, 1});
    ASSERT_FALSE(list.Empty());
    EXPECT_EQ(list.Vertices().size() % 3, 0u);
    // The rectangle is 50 wide, which puts its vertical centre line at x = 25.
    for (const auto& v : list.Vertices())
        EXPECT_GE(v.position.x, 25.0f - 1e-3f) << "half a turn fills the right half only";
}

}  // namespace
