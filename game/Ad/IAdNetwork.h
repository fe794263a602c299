#pragma once
// What the game sees of the advertising service.
#include "engine/core/Event.h"

namespace Quorvale::Ad {

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual bool IncentivizedLoaded() const = 0;
    virtual bool InterstitialLoaded() const = 0;
    // Raised when a rewarded video has been watched to the end.
    virtual Engine::Event<>& UserWatchedRewardedVideo() = 0;
    // Raised when a rewarded video went away, watched or not (after UserWatchedRewardedVideo
    // when it was watched), so whoever waits for one can stop waiting.
    virtual Engine::Event<>& RewardedVideoClosed() = 0;
    virtual void Init() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowIncentivized() = 0;
};

}  // namespace Quorvale::Ad
