#pragma once
// The menu scene's navigation: every navigation element of the scene and the history of the
// full screens opened, the current one on top. Escape and the gamepad's back button go back.
#include <vector>

#include "engine/core/Engine.h"
#include "game/Foundation/Utils/BackKeyPress.h"

namespace Quorvale::Menu {

class NavigationElement;

class NavigationController : public Engine::Component {
public:
    Engine::Ref<NavigationElement> startElement;  // designer-set, a full screen

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void CloseAllNavigationElements();
    // Pushes the screen unless it is already on top.
    static void SetActiveNavigationElement(NavigationElement* navigationElement);
    // Removes the current screen and returns the one now on top; with one screen (or none)
    // in the history nothing is removed and null is returned.
    static NavigationElement* BackMenuElement();
    // Re-opens the previous screen; false when there is none.
    static bool GoBack();
    // The history, bottom first; screens of scenes that have ended are dropped.
    static std::vector<NavigationElement*> History();

private:
    static void DropDeadScreens();

    static inline std::vector<Engine::Ref<NavigationElement>> allNavigationElements;
    static inline std::vector<Engine::Ref<NavigationElement>> elementCallStack;
    static inline bool exists = false;
    Utils::BackKeyPress backKey;
};

}  // namespace Quorvale::Menu
