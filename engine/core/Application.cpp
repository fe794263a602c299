/*
 * Holds the focus flag and the set of back key claims in one function-local static, created on
 * first use. Focus changes reach listeners through a separate static event.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {
struct AppState {
    bool focused = true;
    std::vector<const void*> backClaims;
};
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

Event<bool>& Application::focusChanged() {
    static Event<bool> event;
    return event;
}

bool Application::isFocused() {
    return S().focused;
}

void Application::SetFocused(bool focused) {
    if (S().focused == focused)
        return;
    // Stored before raising, so a listener that calls isFocused already sees the new value.
    S().focused = focused;
    focusChanged().Raise(focused);
}

void Application::ClaimBackKey(const void* owner) {
    auto& claims = S().backClaims;
    // An owner is held once however often it claims, so a single release is enough.
    if (std::find(claims.begin(), claims.end(), owner) == claims.end())
        claims.push_back(owner);
}

void Application::ReleaseBackKey(const void* owner) {
    auto& claims = S().backClaims;
    claims.erase(std::remove(claims.begin(), claims.end(), owner), claims.end());
}

bool Application::backKeyClaimed() {
    return !S().backClaims.empty();
}

void Application::Reset() {
    S() = AppState{};
}

}  // namespace Engine
