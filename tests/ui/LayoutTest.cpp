/*
 * Checks where layout groups put their children and what size they give them. Each test builds a
 * group at (100, 100) through the fixture's Group helper, sets its options, runs a layout pass
 * with ui->ApplyLayouts() or a whole frame, and compares the children's screen rectangles with
 * values worked out by hand. The options must be set before the pass, because the rectangles are
 * read only after it.
 */
#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class Layouts : public UiTest {
protected:
    // A group element at (100, 100) of the given size with n children of the given size.
    template <class G>
    G* Group(Vector2 size, int n, Vector2 childSize, std::vector<RectTransform*>& kids) {
        // The children start at (0, 0), outside the group's rectangle, so a child that the pass
        // failed to place shows up as a wrong position. They are appended to kids in creation
        // order, which is also the order the groups lay them out in.
        auto* rt = Element("group", 100, 100, size.x, size.y);
        auto* g = rt->gameObject()->template AddComponent<G>();
        for (int i = 0; i < n; ++i) {
            auto* c =
                Element("c" + std::to_string(i), 0, 0, childSize.x, childSize.y, rt->gameObject());
            c->pivot = {0.5f, 0.5f};  // any pivot: placement is by rectangle
            kids.push_back(c);
        }
        return g;
    }
    static Vector2 TopLeft(RectTransform* rt) {
        const Render::Rect r = rt->ScreenRect();
        return {r.x, r.y};
    }
    static Vector2 Size(RectTransform* rt) {
        const Render::Rect r = rt->ScreenRect();
        return {r.width, r.height};
    }
};

TEST_F(Layouts, HorizontalRowWithPaddingSpacingAndAlignment) {
    std::vector<RectTransform*> kids;
    auto* g = Group<HorizontalLayoutGroup>({500, 100}, 3, {80, 40}, kids);
    g->padding = {10, 20, 5, 5};
    g->spacing = 15;
    // Centred, the row starts at 110 + (470 - 270) / 2 = 210 and y is 105 + (90 - 40) / 2 = 130.
    // Aligned to the lower right, it starts at 580 - 270 = 310 and y is 195 - 40 = 155.
    struct Case {
        TextAnchor align;
        float firstX, y;
    };
    // Inner rect x 110..580 (470 wide), y 105..195 (90 high); the row is 3*80+2*15 = 270 wide.
    for (const Case c :
         {Case{TextAnchor::UpperLeft, 110, 105}, Case{TextAnchor::MiddleCenter, 210, 130},
          Case{TextAnchor::LowerRight, 310, 155}}) {
        g->childAlignment = c.align;
        ui->ApplyLayouts();
        for (std::size_t i = 0; i < 3; ++i) {
            // Neighbours are 95 apart: 80 of width plus 15 of spacing.
            EXPECT_NEAR(TopLeft(kids[i]).x, c.firstX + static_cast<float>(i) * 95.0f, 1e-3f) << i;
            EXPECT_NEAR(TopLeft(kids[i]).y, c.y, 1e-3f) << i;
            EXPECT_EQ(Size(kids[i]), Vector2(80, 40));
        }
    }
}

TEST_F(Layouts, InactiveAndIgnoringChildrenAreSkipped) {
    std::vector<RectTransform*> kids;
    auto* g = Group<VerticalLayoutGroup>({100, 500}, 4, {50, 30}, kids);
    g->spacing = 10;
    // A skipped child must give up its spacing as well as its height. With children 1 and 2 out,
    // child 3 lands at 100 + 30 + 10 = 140; counting even one leftover gap would put it at 150.
    kids[1]->gameObject()->SetActive(false);
    kids[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // An arbitrary offset that the group would not produce, so any write by the layout pass
    // changes it and fails the comparison below.
    kids[2]->anchoredPosition = {7, 7};
    const Vector2 before = kids[2]->anchoredPosition;
    ui->ApplyLayouts();
    EXPECT_NEAR(TopLeft(kids[0]).y, 100, 1e-3f);
    EXPECT_NEAR(TopLeft(kids[3]).y, 140, 1e-3f);  // right after the first one
    EXPECT_EQ(kids[2]->anchoredPosition, before);
}

TEST_F(Layouts, ControlledAndExpandedChildrenShareTheSpace) {
    std::vector<RectTransform*> kids;
    auto* g = Group<VerticalLayoutGroup>({200, 300}, 3, {50, 30}, kids);
    g->spacing = 10;
    // Control lets the group set child sizes, and force expand hands out the space left over. The
    // 50x30 the children were created with then no longer counts.
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    kids[0]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 60;
    ui->ApplyLayouts();
    // 300 - 2*10 spacing - 60 preferred = 220 free, a third each; the others prefer 0.
    const float share = 220.0f / 3;
    // The share is about 73.33, so child 0 is 133.33 high and child 1 starts at 100 + 133.33 + 10
    // = 243.33.
    EXPECT_NEAR(Size(kids[0]).y, 60 + share, 1e-3f);
    EXPECT_NEAR(Size(kids[1]).y, share, 1e-3f);
    EXPECT_NEAR(Size(kids[0]).x, 200, 1e-3f);
    EXPECT_NEAR(TopLeft(kids[1]).y, 100 + 60 + share + 10, 1e-3f);
    // Laying out again gives the same result (no feedback from the sizes it set).
    ui->ApplyLayouts();
    EXPECT_NEAR(Size(kids[1]).y, share, 1e-3f);
    EXPECT_NEAR(TopLeft(kids[2]).y + Size(kids[2]).y, 400, 1e-3f)
        << "the last child ends at the bottom";
}

TEST_F(Layouts, ExpandWithoutControlSpreadsChildrenKeepingTheirSize) {
    std::vector<RectTransform*> kids;
    auto* g = Group<HorizontalLayoutGroup>({400, 50}, 2, {100, 50}, kids);
    // Without control the children keep their 100 px, and expansion only widens their slots to 400
    // / 2 = 200. The second is centred in the slot from 300 to 500, so it starts at 350.
    g->childForceExpandWidth = true;
    g->childAlignment = TextAnchor::UpperCenter;
    ui->ApplyLayouts();
    EXPECT_EQ(Size(kids[0]), Vector2(100, 50));
    EXPECT_NEAR(TopLeft(kids[0]).x, 150, 1e-3f);  // centred in a 200-wide slot
    EXPECT_NEAR(TopLeft(kids[1]).x, 350, 1e-3f);
}

TEST_F(Layouts, GridFillsRowsOrColumnsFromTheStartCorner) {
    struct Case {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        int cols, rows;
        // cell index (col, row) of children 0, 1 and 4
        Vector2 c0, c1, c4;
    };
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // Five children are placed in each case. Flexible fits three columns because 3*100 + 2*10 =
    // 320 is within 350, while four need 430. The start corner mirrors the cell index: child 4 in
    // two columns is column 0, row 2, which becomes (1, 2) from the upper right and (0, 0) from
    // the lower left. With two rows filled downwards, it is column 4 / 2 = 2, row 0.
    const Case cases[] = {
        {"flexible fits 3 per row",
         C::Flexible,
         0,
         K::UpperLeft,
         A::Horizontal,
         3,
         2,
         {0, 0},
         {1, 0},
         {1, 1}},
        {"two fixed columns",
         C::FixedColumnCount,
         2,
         K::UpperLeft,
         A::Horizontal,
         2,
         3,
         {0, 0},
         {1, 0},
         {0, 2}},
        {"two fixed rows, down first",
         C::FixedRowCount,
         2,
         K::UpperLeft,
         A::Vertical,
         3,
         2,
         {0, 0},
         {0, 1},
         {2, 0}},
        {"from the upper right",
         C::FixedColumnCount,
         2,
         K::UpperRight,
         A::Horizontal,
         2,
         3,
         {1, 0},
         {0, 0},
         {1, 2}},
        {"from the lower left",
         C::FixedColumnCount,
         2,
         K::LowerLeft,
         A::Horizontal,
         2,
         3,
         {0, 2},
         {1, 2},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RectTransform*> kids;
        auto* g = Group<GridLayoutGroup>({350, 400}, 5, {10, 10}, kids);
        g->cellSize = {100, 50};
        g->spacing = {10, 5};
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        int cols = 0, rows = 0;
        g->GridSize(5, cols, rows);
        EXPECT_EQ(cols, c.cols);
        EXPECT_EQ(rows, c.rows);
        ui->ApplyLayouts();
        // Turns a cell index into a screen position. The step is cell size plus spacing, 110 by
        // 55, so cell (1, 1) is at (210, 155).
        auto at = [](Vector2 cell) { return Vector2(100 + cell.x * 110, 100 + cell.y * 55); };
        EXPECT_EQ(TopLeft(kids[0]), at(c.c0));
        EXPECT_EQ(TopLeft(kids[1]), at(c.c1));
        EXPECT_EQ(TopLeft(kids[4]), at(c.c4));
        EXPECT_EQ(Size(kids[4]), Vector2(100, 50));
        // Removes the group at once rather than at a later frame, so the next case does not lay
        // out beside the old group.
        Object::DestroyImmediate(g->gameObject());
    }
}

TEST_F(Layouts, NestedGroupsUseTheSizeTheOuterGroupGave) {
    std::vector<RectTransform*> rows;
    auto* outer = Group<VerticalLayoutGroup>({300, 200}, 2, {10, 10}, rows);
    outer->childControlWidth = outer->childControlHeight = true;
    outer->childForceExpandWidth = outer->childForceExpandHeight = true;
    // The inner group sits on a child whose size the outer group decides, so the outer one has to
    // be applied first. Placed against the original 10x10 rectangle, the icon would end up
    // elsewhere.
    auto* inner = rows[1]->gameObject()->AddComponent<HorizontalLayoutGroup>();
    inner->childAlignment = TextAnchor::MiddleRight;
    auto* icon = Element("icon", 0, 0, 40, 40, rows[1]->gameObject());
    Tick();  // the frame's layout pass
    // Rows of 100 (200 high, nothing preferred); second row y 200..300, x 100..400.
    EXPECT_NEAR(TopLeft(icon).x, 360, 1e-3f);
    EXPECT_NEAR(TopLeft(icon).y, 200 + 30, 1e-3f);
}

}  // namespace
