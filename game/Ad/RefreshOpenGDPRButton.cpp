/*
 * Calls the privacy button's UpdateUI whenever the chosen menu screen raises ElementOpened.
 */
#include "game/Ad/RefreshOpenGDPRButton.h"

#include "game/Ad/OpenGDPRSettings.h"
#include "game/Menu/NavigationElement.h"

namespace Quorvale::Ad {

void RefreshOpenGDPRButton::Start() {
    if (Menu::NavigationElement* screen = navigationElement.get()) {
        screen->ElementOpened.Subscribe(this, &RefreshOpenGDPRButton::RefreshOpenGDPR);
        // Remembers the element actually subscribed to, so OnDestroy unsubscribes from that one
        // even if navigationElement has been reassigned since.
        subscribed_ = screen;
    }
}

void RefreshOpenGDPRButton::OnDestroy() {
    if (Menu::NavigationElement* screen = subscribed_.get())
        screen->ElementOpened.Unsubscribe(this, &RefreshOpenGDPRButton::RefreshOpenGDPR);
}

void RefreshOpenGDPRButton::RefreshOpenGDPR() {
    if (OpenGDPRSettings* owner = openGDPRSettings.get())
        owner->UpdateUI();
}

}  // namespace Quorvale::Ad
