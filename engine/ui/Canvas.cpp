#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

void Canvas::OnEnable() {
    // The first canvas brings the whole UI stack, so that later additions never happen
    // while the systems are being stepped (a click handler starting the first tween).
    Runtime& rt = Runtime::Current();
    rt.GetOrAddSystem<InputSystem>();
    rt.GetOrAddSystem<TweenSystem>();
    rt.GetOrAddSystem<UiSystem>()->Register(this);
}

void Canvas::OnDisable() {
    if (UiSystem* s = UiSystem::Get())
        s->Unregister(this);
}

float Canvas::ScaleFactor() const {
    const Vector2 screen = UiSystem::ScreenSize();
    const float rw = referenceResolution.x, rh = referenceResolution.y;
    if (!(rw > 0) || !(rh > 0) || !(screen.x > 0) || !(screen.y > 0))
        return 1.0f;
    const float m = Mathf::Clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f);
    const float logW = std::log2(screen.x / rw), logH = std::log2(screen.y / rh);
    return std::exp2(logW + (logH - logW) * m);
}

UiSpace Canvas::RootSpace() const {
    const Vector2 screen = UiSystem::ScreenSize();
    const float s = ScaleFactor();
    return {{0, 0, screen.x / s, screen.y / s}, {{s, s}, {0, 0}}};
}

}  // namespace Engine::UI
