#pragma once
// What the platform tells the game about the application as a whole: whether it is in the
// foreground (the window has focus and is not minimised), and whether the game handles the
// back key itself (menus and levels do; otherwise the runner may leave on it).
#include "engine/core/Event.h"

namespace Engine {

class Application {
public:
    // Raised with false when the application goes to the background, true when it returns.
    static Event<bool>& focusChanged();
    static bool isFocused();
    // Raises focusChanged when the state changes; the window runner calls it every frame.
    static void SetFocused(bool focused);

    // Components that act on the back key hold a claim while they are enabled.
    static void ClaimBackKey(const void* owner);
    static void ReleaseBackKey(const void* owner);
    static bool backKeyClaimed();

    // Back to the start state (tests).
    static void Reset();
};

}  // namespace Engine
