#pragma once
// Shows or hides the "Privacy settings" button again each time a chosen menu screen opens.
#include "engine/core/Engine.h"

namespace Quorvale::Menu {
class NavigationElement;
}

namespace Quorvale::Ad {

class OpenGDPRSettings;

class RefreshOpenGDPRButton : public Engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    void RefreshOpenGDPR();

    // Designer-set.
    Engine::Ref<OpenGDPRSettings> openGDPRSettings;
    Engine::Ref<Menu::NavigationElement> navigationElement;

private:
    Engine::Ref<Menu::NavigationElement> subscribed_;
};

}  // namespace Quorvale::Ad
