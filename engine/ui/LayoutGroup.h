#pragma once
// Layout groups place the active children of their object (each with a RectTransform) in a
// row, a column or a grid, inside the group's rectangle minus its padding. They run every
// frame before drawing, parents before children. A placed child is pinned to the group's
// top-left corner (anchors (0,0)); its pivot is kept.
//
// Row and column: a child's size is its LayoutElement preferred size when it has one (>= 0),
// else its current size, or 0 on an axis the group controls. With childControlWidth/Height
// the group sets the child's size (force-expand then also grows it by an equal share of the
// free space, or fills the cross axis); without it, force-expand spreads the children over
// the free space instead. childAlignment places
// the block of children (and a child inside its slot) when they do not fill the group.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Per-child layout overrides.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;   // < 0: not set
    float preferredHeight = -1;  // < 0: not set
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now (the UI system calls this every frame).
    virtual void ApplyLayout() = 0;

protected:
    // Children that take part: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> LayoutChildren() const;
    Render::Rect InnerRect() const;  // own rectangle minus padding, in own space
    // Places a child's rectangle (own space, top-left and size).
    static void Place(RectTransform& child, Vector2 topLeft, Vector2 size, bool setSize);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void ApplyLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of a fixed size, filled along startAxis from startCorner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    // Columns and rows used for n children (for tests and sizing).
    void GridSize(int n, int& columns, int& rows) const;
};

}  // namespace Engine::UI
