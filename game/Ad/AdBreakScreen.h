#pragma once
// Warns that an advertisement is coming and counts down with dots for 2.7 s of real time while
// the game is frozen, then restores the time scale that was in force and calls back (the
// caller shows the interstitial). The window covers the screen and takes every pointer, so
// nothing under it can close or resume while it counts.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace Quorvale::Ad {

class AdBreakScreen : public Engine::Component {
public:
    static constexpr float kDotSeconds = 0.9f;

    // Designer-set.
    Engine::Ref<Engine::GameObject> window;
    Engine::Ref<Engine::UI::Text> showAdWarningText;
    Engine::Ref<Engine::UI::Text> countdownText;

    virtual void Show(std::function<void()> showAd);
    bool Counting() const { return counting_; }

    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine StartingAd(std::function<void()> showAd);

    bool counting_ = false;
    float timeScale_ = 1;
    // The break counting now, on any screen: a second one would remember the first one's
    // time scale 0 and leave the game stopped.
    static inline Engine::Ref<AdBreakScreen> countingScreen_;
};

}  // namespace Quorvale::Ad
