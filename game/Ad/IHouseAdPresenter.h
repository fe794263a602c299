#pragma once
// What draws the house network's screens: the consent form and the two kinds of ad. Each call
// answers once through its callback when the player (or the headless script) is done.
#include <functional>

namespace Quorvale::Ad {

class IHouseAdPresenter {
public:
    virtual ~IHouseAdPresenter() = default;
    // personalised: the player allowed personalised ads.
    virtual void PresentConsentForm(std::function<void(bool personalised)> answered) = 0;
    virtual void PresentInterstitial(std::function<void()> closed) = 0;
    // finished: the countdown ran out before the player skipped.
    virtual void PresentRewardedVideo(std::function<void(bool finished)> done) = 0;
    virtual bool IsPresenting() const = 0;
};

}  // namespace Quorvale::Ad
