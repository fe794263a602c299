#pragma once
// Scene singleton through which the game reaches the ad service.
#include "game/Ad/IAdNetwork.h"
#include "game/Foundation/Utils/Singleton.h"

namespace Quorvale::Ad {

class AdController : public Utils::Singleton<AdController> {
public:
    // The ad service in use; the controller's first frame takes the MobileAdService instance
    // (tests may set another beforehand) and starts it.
    IAdNetwork* ad = nullptr;

    void Start() override;

    void ShowIncentivized() {
        if (ad)
            ad->ShowIncentivized();
    }
    void ShowInterstitial() {
        if (ad)
            ad->ShowInterstitial();
    }
};

}  // namespace Quorvale::Ad
