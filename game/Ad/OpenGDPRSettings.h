#pragma once
// The "Privacy settings" button: opens the consent form again, shown only while the ad service
// says the form is to be offered in the settings (inside the consent region, once the consent
// check has run).
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace Quorvale::Ad {

class OpenGDPRSettings : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UI::Button> openGDPRSettingsButton;

    void UpdateUI();

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine UpdateAfterOneFrame();
    bool subscribed_ = false;
};

}  // namespace Quorvale::Ad
