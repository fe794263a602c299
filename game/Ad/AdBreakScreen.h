#pragma once
// Countdown screen shown before an interstitial; calls back when the countdown ends.
#include <functional>

#include "engine/core/Engine.h"

namespace Quorvale::Ad {

class AdBreakScreen : public Engine::Component {
public:
    virtual void Show(std::function<void()> callback) = 0;
};

}  // namespace Quorvale::Ad
