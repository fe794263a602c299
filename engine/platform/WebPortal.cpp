/*
 * Holds the portal's events as function-local statics, each built on first use and shared by its
 * callers.
 */
#include "engine/platform/WebPortal.h"

namespace Engine::Platform {

Event<>& WebPortal::PauseGameEvent() {
    static Event<> e;
    return e;
}
Event<>& WebPortal::ResumeGameEvent() {
    static Event<> e;
    return e;
}
Event<>& WebPortal::SdkErrorEvent() {
    static Event<> e;
    return e;
}

}  // namespace Engine::Platform
