#pragma once
// One menu screen or sub-window: it shows and hides its window, opens with its buttons and
// opens its sub-windows with it. A full screen closes every other element when it opens and
// is recorded in the navigation history.
#include <vector>

#include "engine/core/Engine.h"

namespace Engine::UI {
class Button;
}

namespace Quorvale::Menu {

class NavigationElement : public Engine::Component {
public:
    Engine::Event<> ElementOpened;
    Engine::Event<> ElementClosed;

    virtual void Open();
    void Close();
    bool IsOpen() const { return element && element->activeInHierarchy(); }

    // Designer-set (set before the element is created).
    Engine::Ref<Engine::GameObject> element;
    std::vector<Engine::Ref<NavigationElement>> otherNavigationElementsToOpen;
    std::vector<Engine::Ref<Engine::UI::Button>> openButtons;
    bool closeAllOtherWindows = false;

protected:
    void Awake() override;
};

}  // namespace Quorvale::Menu
