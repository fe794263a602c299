/*
 * Keeps the menu's screen history and handles the back key. The lists are static, so screens reach
 * them without a controller reference; Awake fills them for the scene. A full screen's Open calls
 * back here to close the others and push itself, and GoBack pops the current screen and opens the
 * one below.
 */
#include "game/Menu/NavigationController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "game/Menu/NavigationElement.h"

namespace Quorvale::Menu {

void NavigationController::Awake() {
    // Static lists outlive the scene, so entries of an earlier one are cleared first.
    allNavigationElements.clear();
    for (NavigationElement* e : Engine::FindObjectsOfType<NavigationElement>())
        allNavigationElements.emplace_back(e);
    elementCallStack.clear();
    // Must be set before the start screen opens, since closing all elements does nothing while it
    // is false.
    exists = true;
    if (startElement)
        startElement->Open();
    else
        Engine::Log::Warning("NavigationController: no start screen");
}

void NavigationController::OnEnable() {
    Engine::Application::ClaimBackKey(this);
}

void NavigationController::OnDisable() {
    Engine::Application::ReleaseBackKey(this);
}

void NavigationController::Update() {
    if (backKey.Pressed())
        GoBack();
}

void NavigationController::CloseAllNavigationElements() {
    if (!exists)
        return;
    for (auto& e : allNavigationElements) {
        if (e)
            e->Close();
    }
}

void NavigationController::SetActiveNavigationElement(NavigationElement* navigationElement) {
    DropDeadScreens();
    if (!navigationElement)
        return;
    // GoBack re-opens a screen that is already on top; without this test it would be recorded
    // twice.
    if (!elementCallStack.empty() && elementCallStack.back().get() == navigationElement)
        return;
    elementCallStack.emplace_back(navigationElement);
}

NavigationElement* NavigationController::BackMenuElement() {
    DropDeadScreens();
    if (elementCallStack.size() < 2)
        return nullptr;
    // With A, B, C in the history, C is removed and B returned; A alone stays, so the last screen
    // cannot be backed out of.
    elementCallStack.pop_back();
    return elementCallStack.back().get();
}

bool NavigationController::GoBack() {
    NavigationElement* previous = BackMenuElement();
    if (!previous)
        return false;
    previous->Open();
    return true;
}

std::vector<NavigationElement*> NavigationController::History() {
    DropDeadScreens();
    std::vector<NavigationElement*> out;
    for (auto& e : elementCallStack)
        out.push_back(e.get());
    return out;
}

void NavigationController::DropDeadScreens() {
    auto dead = [](const Engine::Ref<NavigationElement>& e) { return !e; };
    // remove_if keeps the order of the remaining screens, which the history depends on.
    elementCallStack.erase(std::remove_if(elementCallStack.begin(), elementCallStack.end(), dead),
                           elementCallStack.end());
    allNavigationElements.erase(
        std::remove_if(allNavigationElements.begin(), allNavigationElements.end(), dead),
        allNavigationElements.end());
    if (allNavigationElements.empty() && elementCallStack.empty())
        exists = false;
}

}  // namespace Quorvale::Menu
