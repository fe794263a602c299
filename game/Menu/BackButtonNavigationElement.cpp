/*
 * Sets up the back button anew on each opening, removing earlier click listeners first so that
 * repeated openings do not add up to several GoBack calls per press.
 */
#include "game/Menu/BackButtonNavigationElement.h"

#include "engine/ui/Button.h"
#include "game/Menu/NavigationController.h"

namespace Quorvale::Menu {

void BackButtonNavigationElement::Open() {
    NavigationElement::Open();
    if (!backButton)
        return;
    backButton->onClick.RemoveAllListeners();
    backButton->onClick.AddListener([] { NavigationController::GoBack(); });
}

}  // namespace Quorvale::Menu
