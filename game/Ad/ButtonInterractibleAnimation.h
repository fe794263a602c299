#pragma once
// Makes a button pulse once each time it becomes interactable (a rewarded video got ready),
// and once more when its panel opens with the button already interactable. The pulse runs in
// real time, so it plays on screens shown while the game is paused.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace Quorvale::Ad {

class ButtonInterractibleAnimation : public Engine::Component {
public:
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.3f;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    int Pulses() const { return pulses_; }

private:
    void Pulse();

    Engine::Ref<Engine::UI::Button> button;
    bool lastFrameInterractible = false;
    int pulses_ = 0;
};

}  // namespace Quorvale::Ad
