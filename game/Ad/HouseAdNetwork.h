#pragma once
// The game's own ad network: house ads for the game's own content, drawn by the game, with the
// callback contract of a phone ad network and its consent manager. Every answer is queued and
// delivered by Pump() on the main thread, at the earliest on the frame after the call, as a
// network's callbacks would arrive.
//
// The consent status the player chose is a setting (preferences key "adConsentStatus"); the
// dialog is asked for only where the consent form applies (ConsentRegion).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/Ad/AdConsent.h"

namespace Quorvale::Ad {

class IHouseAdPresenter;
class HouseAdNetwork;

// A consent form built by the network; answers its listener.
class HouseConsentForm {
public:
    HouseConsentForm(HouseAdNetwork& network, IConsentFormListener* listener)
        : network_(network), listener_(listener) {}
    void load();
    void showAsActivity();
    bool isLoaded() const { return loaded_; }

private:
    friend class HouseAdNetwork;
    HouseAdNetwork& network_;
    IConsentFormListener* listener_;
    bool loaded_ = false;
};

class HouseAdNetwork {
public:
    static constexpr const char* kConsentStatusKey = "adConsentStatus";

    HouseAdNetwork();
    ~HouseAdNetwork();

    void SetPresenter(IHouseAdPresenter* presenter) { presenter_ = presenter; }
    // A failure to answer consent-information updates with (tests, --ads fail).
    void SetConsentUpdateFailure(std::optional<ConsentError> error) {
        updateFailure_ = std::move(error);
    }

    // A dialog answer to give instead of the region's (a phone network may answer
    // "undetermined"; tests use it).
    void SetDialogAnswerOverride(std::optional<ConsentShouldShow> answer) {
        dialogOverride_ = answer;
    }

    // Consent manager.
    void disableLocationPermissionCheck() { locationCheck_ = false; }
    void requestConsentInfoUpdate(const std::string& appKey, IConsentInfoUpdateListener* listener);
    ConsentShouldShow shouldShowConsentDialog() const { return shouldShow_; }
    ConsentStatus getConsentStatus() const;
    std::optional<Consent> getConsent() const;
    // A form, or none when there is nothing to draw it with.
    HouseConsentForm* buildConsentForm(IConsentFormListener* listener);

    void requestAndroidMPermissions(IPermissionListener* listener);

    // Ads.
    void initialize(const std::string& appKey, int adTypes, bool hasConsent);
    void initialize(const std::string& appKey, int adTypes, const Consent& consent);
    // One listener: registering again replaces it, so answers are never doubled.
    void setRewardedVideoCallbacks(IRewardedVideoListener* listener) { rewarded_ = listener; }
    bool isLoaded(int adType) const;
    void show(int adType);
    void showTestScreen();

    // Delivers the answers queued on earlier frames, in the order they were queued.
    void Pump();

    bool initialized() const { return initialized_; }
    int initializeCount() const { return initializeCount_; }
    bool locationCheckEnabled() const { return locationCheck_; }
    bool hasPendingAnswers() const { return !queue_.empty(); }

private:
    friend class HouseConsentForm;
    void Later(std::function<void()> fn);
    void StartLoading(int adTypes);
    void StoreConsent(ConsentStatus status);

    IHouseAdPresenter* presenter_ = nullptr;
    IRewardedVideoListener* rewarded_ = nullptr;
    std::unique_ptr<HouseConsentForm> form_;
    std::optional<ConsentError> updateFailure_;
    std::optional<ConsentShouldShow> dialogOverride_;
    struct Answer {
        long frame;  // the frame it was queued in
        std::function<void()> fn;
    };
    std::deque<Answer> queue_;
    ConsentShouldShow shouldShow_ = ConsentShouldShow::Undetermined;
    bool locationCheck_ = true;
    bool initialized_ = false;
    int initializeCount_ = 0;
    int adTypes_ = 0;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
    bool showing_ = false;
};

}  // namespace Quorvale::Ad
