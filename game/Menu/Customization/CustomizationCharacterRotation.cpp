/*
 * Button events only set the turning flag and the direction; Update reads both each frame and does
 * the turning through Turn.
 */
#include "game/Menu/Customization/CustomizationCharacterRotation.h"

namespace Quorvale::Menu::Customization {

void CustomizationCharacterRotation::Start() {
    for (auto* button : {rightButton.get(), leftButton.get()}) {
        if (button != nullptr) {
            button->Pressed.Subscribe(this,
                                      &CustomizationCharacterRotation::RotateButtonStateChanged);
        }
    }
}

void CustomizationCharacterRotation::OnDestroy() {
    for (auto* button : {rightButton.get(), leftButton.get()}) {
        if (button != nullptr) {
            button->Pressed.Unsubscribe(this,
                                        &CustomizationCharacterRotation::RotateButtonStateChanged);
        }
    }
}

void CustomizationCharacterRotation::RotateButtonStateChanged(Utils::EventTriggerCallbacks* button,
                                                              bool pressed) {
    // The null check keeps a null sender from matching a button reference that was left unset.
    const bool right = button != nullptr && button == rightButton.get();
    const bool left = button != nullptr && button == leftButton.get();
    if (!right && !left) {
        return;
    }
    // One flag serves both buttons: with right held and then left pressed, releasing right stops
    // the turn although left is still down.
    if (!pressed) {
        rotating_ = false;
        return;
    }
    rotating_ = true;
    direction_ = right ? Rotate::Conterclockwise : Rotate::Clockwise;
}

void CustomizationCharacterRotation::Update() {
    const float dt = Engine::Time::unscaledDeltaTime();
    if (rotating_) {
        // At 180 degrees per second, a frame of 1/60 s turns 3 degrees. The idle branch ignores
        // direction_, so the sign of idleSpeed decides which way it turns.
        Turn((direction_ == Rotate::Conterclockwise ? 1.0f : -1.0f) * rotationSpeed * dt);
    } else if (idleSpeed != 0.0f) {
        Turn(idleSpeed * dt);
    }
}

void CustomizationCharacterRotation::Turn(float degrees) {
    if (Engine::Transform* t = rotationObj.get()) {
        // Multiplying on the right turns the object about its own Y axis, even when it is tilted.
        t->SetLocalRotation(t->localRotation() *
                            glm::angleAxis(glm::radians(degrees), Engine::Vector3(0, 1, 0)));
    }
}

}  // namespace Quorvale::Menu::Customization
