#pragma once
// Runtime-wide UI service. At the start of the frame (after input is polled) it routes the
// frame's pointer events to the UI; after LateUpdate and the tweens it runs the layout
// groups and builds the 2D draw list for the renderer.
//
// Hit-testing: canvases are tested from the highest sortOrder down, and inside a canvas
// from the last-drawn element back (children draw over parents, later siblings over
// earlier ones). The first enabled Graphic with raycastTarget whose rectangle holds the
// point is hit; the event then goes to the nearest object, from it up through its parents,
// with an enabled handler for it. So an element on top takes the pointer even when it
// ignores it (a non-interactable button swallows the press), as players expect.
//
// Press, release and click: the press goes to the pointer-down handler (or, if none, the
// click handler) found from the hit; the release goes to that same object; a click follows
// when the release lands on an element whose click handler is that object. Drags start once
// the pointer moved dragThreshold pixels from the press; a drag taken by another object
// than the pressed one cancels the click. Touch pointers leave (exit) when lifted; the
// mouse keeps hovering.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/InputState.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class Canvas;
class Graphic;

class UiSystem final : public SceneSystem {
public:
    static constexpr int kOrder = -900;  // after input (EarlyFrame) and tweens (LateFrame)
    int Order() const override { return kOrder; }
    void EarlyFrame() override;
    void LateFrame() override;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Output size in pixels (the renderer's frame size); 1280x720 until set.
    void SetScreenSize(int width, int height);
    static Vector2 ScreenSize();

    float dragThreshold = 10.0f;  // pixels

    // Routes one pointer event now (the frame's input events go through here).
    void ProcessPointer(const PointerEvent& e);
    // The topmost hit element at a screen point, or nullptr.
    GameObject* Raycast(Vector2 screenPoint) const;
    bool IsPointerOverUi(Vector2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    // Runs the layout groups of every canvas (LateFrame does it before drawing).
    void ApplyLayouts();
    // Lays out and rebuilds the draw list now.
    const Render::UiDrawList& BuildDrawList();
    const Render::UiDrawList& DrawList() const { return list_; }

    static UiSystem* Get();
    static UiSystem& Ensure();

private:
    struct Item {
        Graphic* graphic;
        Render::Rect rect;
        Vector2 pixelScale;
    };
    struct Track {
        PointerEventData data;
        Ref<GameObject> enter, press, rawPress, drag;
        bool pressed = false;
        bool seen = false;
        const GameObject* lastPress = nullptr;  // identity only, for double clicks
    };
    std::vector<Canvas*> SortedCanvases() const;
    void Collect(std::vector<Item>& out) const;
    void SyncData(Track& t);
    void HandleEnter(Track& t, GameObject* target);
    void HandleDrag(Track& t);
    void Release(Track& t, bool touch);

    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Track> tracks_;
    Render::UiDrawList list_;
    Vector2 screen_{1280, 720};
    bool blockerInstalled_ = false;
};

}  // namespace Engine::UI
