/*
 * Opens and closes one window together with its sub-windows, going through the navigation
 * controller when it is a full screen.
 */
#include "game/Menu/NavigationElement.h"

#include "engine/ui/Button.h"
#include "game/Menu/NavigationController.h"

namespace Quorvale::Menu {

void NavigationElement::Awake() {
    for (auto& button : openButtons) {
        if (button)
            button->onClick.AddListenerWhileAlive(this, [](NavigationElement& e) { e.Open(); });
    }
}

void NavigationElement::Open() {
    // Closing everything includes this element, so it must come before its own window and
    // sub-windows are shown.
    if (closeAllOtherWindows) {
        NavigationController::CloseAllNavigationElements();
        NavigationController::SetActiveNavigationElement(this);
    }
    if (element)
        element->SetActive(true);
    for (auto& other : otherNavigationElementsToOpen) {
        if (other)
            other->Open();
    }
    ElementOpened.Raise();
}

void NavigationElement::Close() {
    // Read before hiding, so ElementClosed is raised only for a window that was visible.
    const bool wasActive = element && element->activeInHierarchy();
    if (element)
        element->SetActive(false);
    if (wasActive)
        ElementClosed.Raise();
}

}  // namespace Quorvale::Menu
