#pragma once
// Turns the shop's preview model while one of two buttons is held: the right one turns it
// counter-clockwise, the left one clockwise; pressing the other switches direction and a
// release stops it at once. With no button held it may turn slowly by itself.
// It counts real time, so it turns whatever the game's time scale.
#include "engine/core/Engine.h"
#include "game/Game/Player/EventTriggerCallbacks.h"

namespace Quorvale::Menu::Customization {

class CustomizationCharacterRotation : public Engine::Component {
public:
    enum class Rotate { Clockwise = 0, Conterclockwise = 1 };

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void RotateButtonStateChanged(Utils::EventTriggerCallbacks* button, bool pressed);
    bool IsRotating() const { return rotating_; }

    // Designer-set.
    Engine::Ref<Engine::Transform> rotationObj;
    float rotationSpeed = 180.0f;  // degrees per second while a button is held
    float idleSpeed = 0.0f;        // degrees per second with no button held
    Engine::Ref<Utils::EventTriggerCallbacks> rightButton;
    Engine::Ref<Utils::EventTriggerCallbacks> leftButton;

private:
    void Turn(float degrees);

    bool rotating_ = false;
    Rotate direction_ = Rotate::Clockwise;
};

}  // namespace Quorvale::Menu::Customization
