/*
 * Resolves anchored rectangles to screen pixels by climbing the hierarchy. ResolveSpace recurses
 * to the nearest enabled canvas, or to the plain screen when there is none, and SpaceInParent
 * applies one object's layout and scale on the way back down. Nested rectangles share their
 * canvas's coordinates and are not relative to the parent's corner. These functions store no
 * results, so a changed anchor or parent shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

Vector2 Affine2::Inverse(Vector2 p) const {
    // A zero scale has no inverse, so that axis gives 0 and no division takes place.
    auto inv = [](float v, float s, float o) { return s != 0.0f ? (v - o) / s : 0.0f; };
    return {inv(p.x, scale.x, offset.x), inv(p.y, scale.y, offset.y)};
}

Render::Rect Affine2::Apply(const Render::Rect& r) const {
    const Vector2 a = Apply(Vector2(r.x, r.y));
    const Vector2 b = Apply(Vector2(r.XMax(), r.YMax()));
    // A negative scale swaps the corners; min and fabs keep the size non-negative.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void RectTransform::SetAnchored(Vector2 anchor, Vector2 position, Vector2 size,
                                Vector2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
}

void RectTransform::SetStretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // In a parent 200 wide, insets 10 and 30 give size 160 and a pivot at 100 - 10 = 90, so the
    // element spans 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

Render::Rect RectTransform::LayoutRect(const Render::Rect& p) const {
    const Vector2 pmin(p.x, p.y), psize(p.width, p.height);
    const Vector2 amin = pmin + psize * anchorMin;
    const Vector2 amax = pmin + psize * anchorMax;
    Vector2 size = (amax - amin) + sizeDelta;
    size = glm::max(size, Vector2(0));
    const Vector2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
    const Vector2 min = pivotPos - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

UiSpace RectTransform::ParentSpace() const {
    const Transform* parent = transform()->parent();
    if (!parent)
        return ResolveSpace(nullptr);
    return ResolveSpace(parent->gameObject());
}

UiSpace RectTransform::Space() const {
    return ResolveSpace(gameObject());
}

Render::Rect RectTransform::ScreenRect() const {
    const UiSpace s = Space();
    return s.toScreen.Apply(s.rect);
}

Vector2 RectTransform::ScreenPosition() const {
    const UiSpace p = ParentSpace();
    const Render::Rect r = LayoutRect(p.rect);
    // Scaling happens about the pivot and leaves it in place, so the parent's mapping is enough
    // here.
    return p.toScreen.Apply(Vector2(r.x, r.y) + Vector2(r.width, r.height) * pivot);
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    // A non-finite point would stick in anchoredPosition, since later moves add to the old value.
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y))
        return;
    const UiSpace p = ParentSpace();
    const Render::Rect r = LayoutRect(p.rect);
    const Vector2 current = Vector2(r.x, r.y) + Vector2(r.width, r.height) * pivot;
    anchoredPosition += p.toScreen.Inverse(screenPoint) - current;
}

UiSpace SpaceInParent(const GameObject* go, const UiSpace& parent) {
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c->enabled())
        return c->RootSpace();
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt)
        return parent;
    const Render::Rect r = rt->LayoutRect(parent.rect);
    const Vector3 ls = go->transform()->localScale();
    const Vector2 pivotPos = Vector2(r.x, r.y) + Vector2(r.width, r.height) * rt->pivot;
    // The element's scale acts first, then the parent's mapping. Scale 2 about a pivot at 100
    // keeps 100 and moves 110 to 120.
    return {r, parent.toScreen.Then(Affine2::ScaleAbout(pivotPos, Vector2(ls.x, ls.y)))};
}

UiSpace ResolveSpace(const GameObject* go) {
    if (!go) {
        const Vector2 screen = UiSystem::ScreenSize();
        return {{0, 0, screen.x, screen.y}, {}};
    }
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c->enabled())
        return c->RootSpace();
    const Transform* parent = go->transform()->parent();
    return SpaceInParent(go, ResolveSpace(parent ? parent->gameObject() : nullptr));
}

}  // namespace Engine::UI
