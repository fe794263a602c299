#pragma once
// Wanted stars and the police they bring. The star count is kept here so that the HUD can
// follow it; the escalation itself (thresholds, spawning) is the concrete controller's.
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class PoliceController : public Engine::Component {
public:
    virtual void SetStars(int stars) = 0;

    // The wanted stars now shown to the player.
    int StarCount() const { return starCount; }
    // Raised after every change of StarCount.
    Engine::Event<> StarCountChanged;

protected:
    // Stores the count and raises StarCountChanged when it differs from the current one.
    void SetStarCount(int value) {
        if (value == starCount)
            return;
        starCount = value;
        StarCountChanged.Raise();
    }

private:
    int starCount = 0;
};

}  // namespace Quorvale::Game
