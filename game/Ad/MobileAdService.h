#pragma once
// The ad service: starts the ad network once the player's data-protection consent is known
// (asking the consent manager, showing its form where the region asks for it) and shows
// interstitials and rewarded videos. Every network answer arrives on the main thread on a
// later frame (Update pumps the network).
//
// The app keys are designer settings; they and the stored consent are never written to the log.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/Ad/AdConsent.h"
#include "game/Ad/HouseAdNetwork.h"
#include "game/Ad/IAdNetwork.h"
#include "game/Foundation/Utils/Singleton.h"

namespace Quorvale::Ad {

class HouseAdScreen;

class MobileAdService : public Utils::Singleton<MobileAdService>,
                        public IAdNetwork,
                        public IConsentInfoUpdateListener,
                        public IConsentFormListener,
                        public IPermissionListener,
                        public IRewardedVideoListener {
public:
    enum class GDPRConsentState { Accepted = 0, Declined = 1, Undetermined = 2 };

    // Designer-set: the keys of the three store builds (this build uses the first) and the
    // screen that draws the house network's form and ads.
    std::string APP_KEY_ANDROID;
    std::string APP_KEY_ANDROID_AMAZON;
    std::string APP_KEY_IOS;
    Engine::Ref<HouseAdScreen> screen;

    const std::string& AppKey() const { return APP_KEY_ANDROID; }
    bool ShouldShowConsentUIinSettings() const { return shouldShowConsentUIinSettings; }
    Engine::Event<> ConsentInfoUpdated;
    Engine::Event<> UserWatchedRewardedVideoEvent;
    Engine::Event<> RewardedVideoClosedEvent;

    // IAdNetwork.
    bool IncentivizedLoaded() const override;
    bool InterstitialLoaded() const override;
    Engine::Event<>& UserWatchedRewardedVideo() override { return UserWatchedRewardedVideoEvent; }
    Engine::Event<>& RewardedVideoClosed() override { return RewardedVideoClosedEvent; }
    void Init() override;
    void ShowInterstitial() override;
    void ShowIncentivized() override;

    void InitializeAd(bool forceConsentTrue);
    void ShowConsentForm();
    void ShowTestscreen();

    // The consent status the manager holds now, for the debug panel.
    ConsentStatus CurrentConsentStatus() const { return network().getConsentStatus(); }
    HouseAdNetwork& network() const { return *network_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Network answers.
    void onConsentInfoUpdated(const Consent& consent) override;
    void onFailedToUpdateConsentInfo(const ConsentError* error) override;
    void onConsentFormLoaded() override;
    void onConsentFormOpened() override;
    void onConsentFormClosed(const Consent& consent) override;
    void onConsentFormError(const ConsentError& error) override;
    void writeExternalStorageResponse(int result) override;
    void accessCoarseLocationResponse(int result) override;
    void onRewardedVideoLoaded(bool) override {}
    void onRewardedVideoFailedToLoad() override {}
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override {}
    void onRewardedVideoFinished(double amount, const std::string& name) override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoExpired() override {}
    void onRewardedVideoClicked() override {}

private:
    void CheckConsent();

    std::unique_ptr<HouseAdNetwork> network_ = std::make_unique<HouseAdNetwork>();
    HouseConsentForm* consentForm = nullptr;
    std::optional<Consent> currentConsent;
    bool shouldShowConsentUIinSettings = false;
};

}  // namespace Quorvale::Ad
