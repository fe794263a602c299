#pragma once
// Anchored rectangle of a UI element, in canvas units, y down from the top-left corner.
//
// anchorMin/anchorMax are fractions of the parent's rectangle ((0,0) top-left, (1,1)
// bottom-right); equal anchors pin the element to one point, different ones stretch it.
// pivot is the element's own reference point ((0.5,0.5) its centre); anchoredPosition
// places the pivot relative to the anchor point and sizeDelta is added to the anchored span.
// The object's Transform localScale (x, y) scales the element about its pivot, with its
// children; the other Transform values are not used by the UI.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace Engine::UI {

// Scale then offset, per axis: screen = local * scale + offset.
struct Affine2 {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
    Vector2 Inverse(Vector2 p) const;
    Render::Rect Apply(const Render::Rect& r) const;
    // this(other(p))
    Affine2 Then(const Affine2& inner) const {
        return {scale * inner.scale, inner.offset * scale + offset};
    }
    static Affine2 ScaleAbout(Vector2 centre, Vector2 k) { return {k, centre - centre * k}; }
};

// Where an element's children are laid out: its layout rectangle (canvas units, unscaled)
// and the mapping of that space to screen pixels.
struct UiSpace {
    Render::Rect rect;
    Affine2 toScreen;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Pins to one anchor point with a fixed size.
    void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size,
                     Vector2 pivotPoint = {0.5f, 0.5f});
    // Stretches over the parent with insets (left, top, right, bottom).
    void SetStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // The layout rectangle inside a parent rectangle (canvas units).
    Render::Rect LayoutRect(const Render::Rect& parent) const;
    Vector2 Size(const Render::Rect& parent) const {
        return {LayoutRect(parent).width, LayoutRect(parent).height};
    }

    // The parent's layout space, resolved now through the hierarchy up to the canvas.
    UiSpace ParentSpace() const;
    // This element's own space (what its children see).
    UiSpace Space() const;
    // The element's rectangle in screen pixels, scale included.
    Render::Rect ScreenRect() const;
    // Screen position of the pivot; setting it moves the element so that its pivot lands on
    // the point (the anchors stay, anchoredPosition changes).
    Vector2 ScreenPosition() const;
    void SetScreenPosition(Vector2 screenPoint);
};

// The space of any UI object: its RectTransform's, a canvas's, or the parent's when the
// object has neither (plain grouping objects pass their parent's space through).
UiSpace ResolveSpace(const GameObject* go);
// The space of an object given its parent's space (what ResolveSpace does one level down).
UiSpace SpaceInParent(const GameObject* go, const UiSpace& parentSpace);

}  // namespace Engine::UI
