/*
 * Turns the canvases' object trees into one flat, back-to-front list of graphics with screen
 * rectangles, which serves both drawing and hit-testing. Each frame starts with the queued pointer
 * events, handled against the positions the last layout left, and ends with layout and a new draw
 * list. Per-pointer tracks carry hover, press and drag state from one event to the next. They hold
 * weak references, which are copied into the event data before handlers see it, since a handler
 * may destroy the objects involved.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {
namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// A component whose destruction has been requested counts as gone, even while it is still live.
bool Usable(const Component* c) {
    return IsLive(c) && !c->IsDestroyRequested() && c->isActiveAndEnabled();
}

// H is a handler interface, so the cast back to Component is needed to ask whether the handler is
// enabled.
template <class H>
bool HasHandler(const GameObject* go) {
    for (H* h : go->GetComponents<H>())
        if (Usable(dynamic_cast<const Component*>(h)))
            return true;
    return false;
}

// Calls every enabled H on the object; true when there was one.
template <class H, class Fn>
bool ExecuteOn(GameObject* go, Fn fn) {
    if (!IsLive(go) || !go->activeInHierarchy())
        return false;
    // The targets are gathered as weak references before the first call and checked again before
    // each one, because a handler may destroy or disable the next.
    std::vector<Ref<Component>> targets;
    for (H* h : go->GetComponents<H>())
        if (auto* c = dynamic_cast<Component*>(h); Usable(c))
            targets.emplace_back(c);
    for (auto& r : targets)
        if (Component* c = r.get(); Usable(c))
            fn(*dynamic_cast<H*>(c));
    return !targets.empty();
}

// The object, from go up through its parents, that handles H.
template <class H>
GameObject* FindHandler(GameObject* go) {
    // The search starts at the object itself, so a press on a button's label climbs to the button.
    for (Transform* t = IsLive(go) ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g->activeInHierarchy() && HasHandler<H>(g))
            return g;
    }
    return nullptr;
}

// Ordered from the object up to its root; empty when the object is not live.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = IsLive(go) ? go->transform() : nullptr; t; t = t->parent())
        out.push_back(t->gameObject());
    return out;
}

// Walks depth first, adding an object before its children, which gives both the drawing order and
// the parent-first layout order. For the root, parentSpace is already the canvas's own space and
// is used unchanged. An inactive object cuts off its whole subtree.
void CollectNode(GameObject* go, const UiSpace& parentSpace, bool isRoot,
                 std::vector<GameObject*>& layoutOrder,
                 std::vector<std::pair<Graphic*, UiSpace>>* graphics) {
    if (!go->activeInHierarchy() || go->IsDestroyRequested())
        return;
    // Only the drawing pass needs the spaces; the layout pass wants the order alone.
    const UiSpace space = isRoot || !graphics ? parentSpace : SpaceInParent(go, parentSpace);
    if (graphics)
        go->ForEachComponent<Graphic>([&](Graphic* g) {
            if (g->enabled())
                graphics->emplace_back(g, space);
        });
    layoutOrder.push_back(go);
    for (Transform* child : go->transform()->children()) {
        // A canvas inside another canvas is drawn and hit by its own pass.
        if (const Canvas* inner = child->gameObject()->GetComponent<Canvas>();
            inner && inner->enabled())
            continue;
        CollectNode(child->gameObject(), space, false, layoutOrder, graphics);
    }
}

}  // namespace

// Registering twice has no effect, so a canvas is not drawn or hit twice. The order of
// registration decides between canvases with equal sortOrder.
void UiSystem::Register(Canvas* canvas) {
    for (auto& r : canvases_)
        if (r.get() == canvas)
            return;
    canvases_.emplace_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    // Also clears out references to canvases that no longer exist.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r.get() == canvas; });
}

void UiSystem::SetScreenSize(int width, int height) {
    // A zero or negative size is ignored and the last good one stays.
    if (width > 0 && height > 0)
        screen_ = Vector2(static_cast<float>(width), static_cast<float>(height));
}

Vector2 UiSystem::ScreenSize() {
    const UiSystem* s = Get();
    return s ? s->screen_ : Vector2(1280, 720);
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& r : canvases_)
        if (Canvas* c = r.get(); Usable(c))
            out.push_back(c);
    // Ascending, so the highest sortOrder is drawn last and ends on top. The sort is stable to
    // keep ties in registration order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Reads positions as they stand and runs no layout; callers that need fresh ones call ApplyLayouts
// first.
void UiSystem::Collect(std::vector<Item>& out) const {
    out.clear();
    std::vector<GameObject*> order;
    std::vector<std::pair<Graphic*, UiSpace>> graphics;
    for (Canvas* c : SortedCanvases()) {
        CollectNode(c->gameObject(), c->RootSpace(), true, order, &graphics);
    }
    for (auto& [g, space] : graphics)
        out.push_back({g, space.toScreen.Apply(space.rect), space.toScreen.scale});
}

void UiSystem::ApplyLayouts() {
    for (Canvas* c : SortedCanvases()) {
        // Each canvas's order is gathered in full before its groups run. A parent group goes
        // first, since nested groups work inside what it has set.
        std::vector<GameObject*> order;
        CollectNode(c->gameObject(), c->RootSpace(), true, order, nullptr);
        for (GameObject* go : order)  // parents come before their children
            go->ForEachComponent<LayoutGroup>([](LayoutGroup* lg) {
                if (lg->enabled())
                    lg->ApplyLayout();
            });
    }
}

const Render::UiDrawList& UiSystem::BuildDrawList() {
    // Layout must come before Collect, which turns the current rectangles into screen ones.
    ApplyLayouts();
    std::vector<Item> items;
    Collect(items);
    list_.Clear();
    for (const Item& it : items)
        it.graphic->Draw(list_, it.rect, it.pixelScale);
    return list_;
}

void UiSystem::LateFrame() {
    BuildDrawList();
}

GameObject* UiSystem::Raycast(Vector2 p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return nullptr;
    std::vector<Item> items;
    Collect(items);
    // The list is in drawing order, so the scan from the back meets the topmost graphic first.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->rect.Contains(p))
            return it->graphic->gameObject();
    return nullptr;
}

void UiSystem::EarlyFrame() {
    InputSystem* in = InputSystem::Get();
    if (!in)
        return;
    // Installed once, on the first frame that has an InputSystem; each query then does a fresh
    // Raycast.
    if (!blockerInstalled_) {
        in->State().SetPointerBlocker([this](Vector2 p) { return IsPointerOverUi(p); });
        blockerInstalled_ = true;
    }
    // Copy: handlers may inject pointer events (queued for the next poll, never this list).
    const std::vector<PointerEvent> events = in->State().PointerEvents();
    for (const PointerEvent& e : events)
        ProcessPointer(e);
}

// Call it after changing a track's references and before running handlers, or they would read
// stale pointers from the event data.
void UiSystem::SyncData(Track& t) {
    t.data.pointerEnter = t.enter.get();
    t.data.pointerPress = t.press.get();
    t.data.rawPointerPress = t.rawPress.get();
    t.data.pointerDrag = t.drag.get();
}

// Objects in both parent chains get no event: moving from one child of a panel to another exits
// the first and enters the second, while the panel hears nothing. Both passes go from the child
// upwards, exits before enters.
void UiSystem::HandleEnter(Track& t, GameObject* target) {
    GameObject* old = t.enter.get();
    if (old == target)
        return;
    const auto oldChain = Chain(old);
    const auto newChain = Chain(target);
    // Stored before the callbacks, so exit handlers already see the new target in pointerEnter.
    t.enter = target;
    SyncData(t);
    for (GameObject* go : oldChain)
        if (std::find(newChain.begin(), newChain.end(), go) == newChain.end())
            ExecuteOn<IPointerExitHandler>(
                go, [&](IPointerExitHandler& h) { h.OnPointerExit(t.data); });
    for (GameObject* go : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), go) == oldChain.end())
            ExecuteOn<IPointerEnterHandler>(
                go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(t.data); });
}

void UiSystem::HandleDrag(Track& t) {
    GameObject* drag = t.drag.get();
    if (!drag)
        return;
    PointerEventData& d = t.data;
    if (!d.dragging) {
        // Measured from the press position, not the last move: with a threshold of 10, an offset
        // of (6, 8) has length 10 and starts the drag.
        if (glm::length(d.position - d.pressPosition) < std::max(0.0f, dragThreshold))
            return;
        d.dragging = true;
        SyncData(t);
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        if (t.press.get() != drag) {  // the drag takes the pointer from the pressed object
            if (GameObject* p = t.press.get())
                ExecuteOn<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // Cleared because the up event has just been sent; Release would otherwise send a
            // second one.
            t.press = nullptr;
            t.rawPress = nullptr;
        }
    }
    SyncData(t);
    // Read again, since the begin handler may have destroyed the dragged object. The move that
    // starts a drag also delivers its first OnDrag.
    if (GameObject* g = t.drag.get())
        ExecuteOn<IDragHandler>(g, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiSystem::Release(Track& t, bool touch) {
    PointerEventData& d = t.data;
    // The hit is taken before the up handler runs, so an element that hides itself there can still
    // be the one under the pointer.
    GameObject* hit = Raycast(d.position);
    if (t.pressed) {
        SyncData(t);
        if (GameObject* p = t.press.get()) {
            ExecuteOn<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // t.press is looked up again in case the up handler destroyed the object.
            if (d.eligibleForClick && t.press.get() == p &&
                FindHandler<IPointerClickHandler>(hit) == p)
                ExecuteOn<IPointerClickHandler>(
                    p, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
        // dragging is set only when the drag has begun, so an end is not sent for a press that
        // stayed within the threshold.
        if (d.dragging)
            if (GameObject* g = t.drag.get())
                ExecuteOn<IEndDragHandler>(g, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // The press state is cleared before the hover update, so enter and exit handlers see a pointer
    // that is no longer pressed or dragging.
    t.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    t.press = nullptr;
    t.rawPress = nullptr;
    t.drag = nullptr;
    HandleEnter(t, touch ? nullptr : hit);
    SyncData(t);
}

void UiSystem::ProcessPointer(const PointerEvent& e) {
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y))
        return;
    const bool touch = e.id != kMousePointerId;
    // Creates the track on a pointer's first event. References into a std::map survive insertions,
    // so a handler may route another pointer meanwhile.
    Track& t = tracks_[e.id];
    PointerEventData& d = t.data;
    d.pointerId = e.id;
    // The first event has no earlier position, so its delta is zero instead of a jump from the
    // origin.
    d.delta = t.seen ? e.position - d.position : Vector2(0);
    d.position = e.position;
    t.seen = true;
    switch (e.phase) {
        case PointerPhase::Move:
            // A touch has no hover, so its moves count only while it is pressed.
            if (!touch || t.pressed)
                HandleEnter(t, Raycast(e.position));
            if (t.pressed)
                HandleDrag(t);
            break;
        case PointerPhase::Down: {
            if (t.pressed)
                Release(t, false);  // a second down without an up: close the first
            GameObject* hit = Raycast(e.position);
            HandleEnter(t, hit);
            d.pressPosition = e.position;
            d.delta = Vector2(0);
            d.eligibleForClick = true;
            d.dragging = false;
            t.rawPress = hit;
            t.pressed = true;
            SyncData(t);
            // The down handler takes precedence; the click handler is only the fallback, so an
            // element that handles clicks alone can still be pressed.
            GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
            if (pressed)
                ExecuteOn<IPointerDownHandler>(pressed,
                                               [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            else
                pressed = FindHandler<IPointerClickHandler>(hit);
            const float now = Time::realtimeSinceStartup();
            // Counts quick presses on the same object: mouse presses at 0, 0.2 and 0.4 s give 1, 2
            // and 3, and one at 0.8 s starts again at 1.
            d.clickCount =
                (pressed && pressed == t.lastPress && now - d.clickTime < kDoubleClickSeconds)
                    ? d.clickCount + 1
                    : 1;
            d.clickTime = now;
            t.press = pressed;
            t.lastPress = pressed;
            // Looked up apart from the press, so a button inside a draggable list leaves the
            // button pressed and the list ready to drag.
            t.drag = FindHandler<IDragHandler>(hit);
            SyncData(t);
            break;
        }
        case PointerPhase::Up:
            Release(t, touch);
            // The next touch with this id starts with a new track and a zero delta.
            if (touch)
                tracks_.erase(e.id);
            break;
    }
}

UiSystem* UiSystem::Get() {
    if (!Runtime::HasCurrent())
        return nullptr;
    return Runtime::Current().GetSystem<UiSystem>();
}

UiSystem& UiSystem::Ensure() {
    return *Runtime::Current().GetOrAddSystem<UiSystem>();
}

}  // namespace Engine::UI
