#pragma once
// The web games portal's events. In the browser build the portal's script raises them around
// its own advertisements; elsewhere this stand-in raises them only when asked (tests, the
// headless runner), so the handlers can be driven the same way everywhere.
#include "engine/core/Event.h"

namespace Engine::Platform {

class WebPortal {
public:
    // The game is to pause (an advertisement starts), may resume, or the portal failed.
    static Event<>& PauseGameEvent();
    static Event<>& ResumeGameEvent();
    static Event<>& SdkErrorEvent();

    // What the portal's script calls.
    static void RaisePause() { PauseGameEvent().Raise(); }
    static void RaiseResume() { ResumeGameEvent().Raise(); }
    static void RaiseError() { SdkErrorEvent().Raise(); }
};

}  // namespace Engine::Platform
