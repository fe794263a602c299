/*
 * Computes where layout groups put their children and writes it into each child's RectTransform.
 * Both ApplyLayout methods follow the same path: LayoutChildren picks the participants, InnerRect
 * gives the padded area, positions are computed there, and Place turns them into anchors, size and
 * anchored position. Padding and spacing that are not finite count as 0. A group reads its own
 * resolved rectangle, so a parent group has to place it first.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine::UI {
namespace {
float Finite(float v, float fallback = 0.0f) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf() || go->IsDestroyRequested())
            continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt)
            continue;
        // A disabled LayoutElement is treated as absent, so its ignoreLayout has no effect.
        if (const LayoutElement* le = go->GetComponent<LayoutElement>();
            le && le->enabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

Render::Rect LayoutGroup::InnerRect() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    const Render::Rect own = rt ? rt->Space().rect : ResolveSpace(gameObject()).rect;
    const float l = Finite(padding.left), r = Finite(padding.right), t = Finite(padding.top),
                b = Finite(padding.bottom);
    // Padding wider than the group gives size 0, not a negative one: width 100 with left 80 and
    // right 40 leaves an empty rectangle at x + 80.
    return {own.x + l, own.y + t, std::max(0.0f, own.width - l - r),
            std::max(0.0f, own.height - t - b)};
}

void LayoutGroup::Place(RectTransform& child, Vector2 topLeft, Vector2 size, bool setSize) {
    // The child's parent space is this group's own space; pin to its top-left corner.
    const Render::Rect parent = child.ParentSpace().rect;
    child.anchorMin = child.anchorMax = {0, 0};
    if (setSize)
        child.sizeDelta = glm::max(size, Vector2(0));
    const Vector2 s = setSize ? child.sizeDelta : size;
    // With both anchors at the parent's corner, LayoutRect subtracts size * pivot from the pivot
    // position, so it is added here. In a parent at 0, left edge 10, width 40 and pivot 0.5 give
    // 30, and 30 - 20 is 10 again.
    child.anchoredPosition = topLeft - Vector2(parent.x, parent.y) + s * child.pivot;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    const auto children = LayoutChildren();
    if (children.empty())
        return;
    const Render::Rect inner = InnerRect();
    const int ax = vertical_ ? 1 : 0;  // main axis
    const int cx = 1 - ax;             // cross axis
    const Vector2 innerSize(inner.width, inner.height);
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    const Vector2 align = AnchorFractions(childAlignment);
    const float gap = std::max(0.0f, Finite(spacing));

    std::vector<Vector2> sizes;
    for (RectTransform* c : children) {
        // A stretched child is measured with its own anchors at first; Place then collapses them
        // and stores this size, which later passes read back.
        const Render::Rect r = c->LayoutRect(c->ParentSpace().rect);
        // A controlled axis starts from the preferred size (0 when none is given), so that
        // sizes the group set earlier never feed back into the next pass.
        Vector2 s(childControlWidth ? 0.0f : r.width, childControlHeight ? 0.0f : r.height);
        if (const LayoutElement* le = c->GetComponent<LayoutElement>(); le && le->enabled()) {
            if (le->preferredWidth >= 0)
                s.x = le->preferredWidth;
            if (le->preferredHeight >= 0)
                s.y = le->preferredHeight;
        }
        if (controlCross && expandCross)
            s[cx] = innerSize[cx];
        sizes.push_back(s);
    }
    const float n = static_cast<float>(children.size());
    float used = gap * (n - 1);
    for (const Vector2& s : sizes)
        used += s[ax];
    const float free = innerSize[ax] - used;
    // Inner width 300 with three children of 60 and a gap of 10 uses 200, so each share is about
    // 33.3. When the children overflow, the share is 0 and none of them shrinks.
    const float share = expandMain && free > 0 ? free / n : 0.0f;

    const float total = used + share * n;
    // On overflow this offset goes negative unless align is 0: centred children stick out equally
    // at both ends.
    float pos = (vertical_ ? inner.y : inner.x) + (innerSize[ax] - total) * align[ax];
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vector2 size = sizes[i];
        float slot = size[ax] + share;
        if (controlMain)
            size[ax] = slot;
        Vector2 topLeft;
        topLeft[ax] = pos + (slot - size[ax]) * align[ax];
        const float crossStart = vertical_ ? inner.x : inner.y;
        topLeft[cx] = crossStart + (innerSize[cx] - size[cx]) * align[cx];
        Place(*children[i], topLeft, size, true);
        pos += slot + gap;
    }
}

void GridLayoutGroup::GridSize(int n, int& columns, int& rows) const {
    columns = rows = 0;
    if (n <= 0)
        return;
    const Render::Rect inner = InnerRect();
    // The lower limit keeps the divisors below above zero; ApplyLayout itself lets a cell be 0.
    const float cw = std::max(1e-3f, Finite(cellSize.x)), ch = std::max(1e-3f, Finite(cellSize.y));
    const float sx = std::max(0.0f, Finite(spacing.x)), sy = std::max(0.0f, Finite(spacing.y));
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::min(count, n);
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + count - 1) / count;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::min(count, n);
        columns = (n + count - 1) / count;
    } else if (startAxis == Axis::Horizontal) {
        // k cells need k * cw + (k - 1) * sx, so k is (width + sx) / (cw + sx): 320 wide with
        // cells of 100 and spacing 10 gives 3. The 1e-3 keeps an exact fit from being lost to
        // rounding, and a group narrower than one cell still gets a column.
        const int fit =
            std::max(1, static_cast<int>(std::floor((inner.width + sx + 1e-3f) / (cw + sx))));
        columns = std::min(fit, n);
        rows = (n + fit - 1) / fit;
    } else {
        const int fit =
            std::max(1, static_cast<int>(std::floor((inner.height + sy + 1e-3f) / (ch + sy))));
        rows = std::min(fit, n);
        columns = (n + fit - 1) / fit;
    }
}

void GridLayoutGroup::ApplyLayout() {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    // GridSize reports 0 columns and rows for no children, and the index arithmetic below divides
    // by them.
    if (n == 0)
        return;
    int columns = 0, rows = 0;
    GridSize(n, columns, rows);
    const Render::Rect inner = InnerRect();
    const Vector2 cell(std::max(0.0f, Finite(cellSize.x)), std::max(0.0f, Finite(cellSize.y)));
    const Vector2 gap(std::max(0.0f, Finite(spacing.x)), std::max(0.0f, Finite(spacing.y)));
    const auto cols = static_cast<float>(columns), rowCount = static_cast<float>(rows);
    const Vector2 block(cols * cell.x + (cols - 1) * gap.x,
                        rowCount * cell.y + (rowCount - 1) * gap.y);
    const Vector2 align = AnchorFractions(childAlignment);
    const Vector2 start(inner.x + (inner.width - block.x) * align.x,
                        inner.y + (inner.height - block.y) * align.y);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    const bool alongRows = startAxis == Axis::Horizontal;
    for (int i = 0; i < n; ++i) {
        // With 2 columns and 3 rows, child 3 lands in column 1, row 1 along rows, but in column 1,
        // row 0 along columns.
        int col = alongRows ? i % columns : i / rows;
        int row = alongRows ? i / columns : i % rows;
        // Mirrors the index inside the block, so a partly filled line begins at the start corner.
        if (fromRight)
            col = columns - 1 - col;
        if (fromBottom)
            row = rows - 1 - row;
        const Vector2 topLeft = start + Vector2(static_cast<float>(col) * (cell.x + gap.x),
                                                static_cast<float>(row) * (cell.y + gap.y));
        Place(*children[static_cast<std::size_t>(i)], topLeft, cell, true);
    }
}

}  // namespace Engine::UI
