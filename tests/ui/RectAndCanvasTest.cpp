/*
 * Checks where UI rectangles land, from anchors, pivots and sizes up to canvas scale and nested
 * element scale. The layout table calls LayoutRect on a bare RectTransform with no canvas, while
 * the CanvasScaling tests read ScreenRect and so depend on the screen size and canvas the fixture
 * sets up. Positions grow rightwards and downwards from the top-left corner.
 */
#include "UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

void ExpectRect(const Render::Rect& r, float x, float y, float w, float h,
                const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

TEST(RectLayout, AnchorsPivotsAndSizesTable) {
    const Render::Rect parent(100, 50, 400, 200);
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot, pos, size;
        Render::Rect expected;
    };
    // The pivot point lands on the anchor point plus pos, and size adds to the span between the
    // anchors. With insets the width is 400 - 30 = 370 and the middle 300 + 5 = 305, so x = 305 -
    // 185 = 120. In the last case the width of -10 becomes 0 before the pivot is applied, which
    // gives x = 300 and not 305.
    const Case cases[] = {
        {"centre pin",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 40},
         {250, 130, 100, 40}},
        {"top-left pin, pivot top-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         {110, 70, 30, 40}},
        {"bottom-right pin, pivot bottom-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -5},
         {50, 50},
         {440, 195, 50, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretch with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {5, 0},
         {-30, -20},
         {120, 60, 370, 180}},
        {"horizontal band at top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, {100, 50, 400, 30}},
        {"negative size clamps",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-10, 20},
         {300, 140, 0, 20}},
    };
    for (const Case& c : cases) {
        RectTransform rt;
        rt.anchorMin = c.amin;
        rt.anchorMax = c.amax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        const Render::Rect r = rt.LayoutRect(parent);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.what);
    }
}

class CanvasScaling : public UiTest {};

TEST_F(CanvasScaling, ReferenceResolutionScalesToTheScreen) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The scales fit a 1280x720 reference. At 2560x720 the width ratio is 2 and the height ratio
    // 1: match 0 takes the first, match 1 the second, and 0.5 gives sqrt(2 * 1), not the average
    // 1.5.
    for (const Case c : {Case{1280, 720, 0.5f, 1.0f}, Case{2560, 1440, 0.5f, 2.0f},
                         Case{640, 360, 0.0f, 0.5f}, Case{2560, 720, 0.0f, 2.0f},
                         Case{2560, 720, 1.0f, 1.0f}, Case{2560, 720, 0.5f, std::sqrt(2.0f)}}) {
        ui->SetScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    }
    ui->SetScreenSize(2560, 1440);
    canvas->matchWidthOrHeight = 0.5f;
    // A button pinned to the bottom-right corner stays in the corner at any size.
    auto* rt = Element("corner", 0, 0, 100, 50);
    rt->SetAnchored({1, 1}, {-10, -10}, {100, 50}, {1, 1});
    ExpectRect(rt->ScreenRect(), 2560 - 220, 1440 - 120, 200, 100, "corner at 2x");
}

TEST_F(CanvasScaling, ScaleOfAnElementScalesItsChildrenAboutItsPivot) {
    auto* panel = Element("panel", 100, 100, 200, 100);
    panel->pivot = {0.5f, 0.5f};
    // The position places the pivot, so it has to change with the pivot to keep the panel's corner
    // at (100, 100).
    panel->anchoredPosition = {200, 150};  // centre at (200, 150)
    auto* child = Element("child", 0, 0, 50, 50, panel->gameObject());
    panel->transform()->SetLocalScale({2, 2, 1});
    // 200x100 doubled about (200, 150) starts at x = 200 - 200 = 0 and y = 150 - 100 = 50. The
    // child stays on the panel's top-left corner.
    ExpectRect(panel->ScreenRect(), 0, 50, 400, 200, "panel");
    ExpectRect(child->ScreenRect(), 0, 50, 100, 100, "child");
}

TEST_F(CanvasScaling, SetScreenPositionPutsThePivotOnThePointUnderAnyScale) {
    ui->SetScreenSize(2560, 1440);
    auto* panel = Element("panel", 300, 200, 400, 400);
    panel->transform()->SetLocalScale({1.5f, 1.5f, 1});
    auto* knob = Element("knob", 0, 0, 60, 60, panel->gameObject());
    knob->pivot = {0.5f, 0.5f};
    // The panel covers x 600 to 1800 and y 400 to 1600 in pixels, so the last two points lie
    // outside the parent and must not be clamped to it.
    for (Vector2 p : {Vector2(1000, 700), Vector2(5, 5), Vector2(2500, 1400)}) {
        knob->SetScreenPosition(p);
        EXPECT_NEAR(knob->ScreenPosition().x, p.x, 1e-2f);
        EXPECT_NEAR(knob->ScreenPosition().y, p.y, 1e-2f);
        const Render::Rect r = knob->ScreenRect();
        EXPECT_NEAR(r.x + r.width / 2, p.x, 1e-2f);
        EXPECT_NEAR(r.width, 60 * 2 * 1.5f, 1e-2f);
    }
}

}  // namespace
