#pragma once
// A full screen with a back button that re-opens the screen below it in the history.
#include "game/Menu/NavigationElement.h"

namespace Quorvale::Menu {

class BackButtonNavigationElement : public NavigationElement {
public:
    void Open() override;

    Engine::Ref<Engine::UI::Button> backButton;  // designer-set
};

}  // namespace Quorvale::Menu
