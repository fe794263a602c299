#pragma once
// The values the ad network and its consent manager answer with, numbered as the network
// numbers them, and the listener interfaces through which it answers.
#include <optional>
#include <string>
#include <string_view>

namespace Quorvale::Ad {

// Must the consent dialog be shown.
enum class ConsentShouldShow { Undetermined = 0, Yes = 1, No = 2 };
enum class ConsentStatus {
    Undetermined = 0,
    NonPersonalized = 1,
    PartlyPersonalized = 2,
    Personalized = 3
};
// Failure codes of a consent-information update.
enum class ConsentErrorCode { Undetermined = 0, Internal = 1, Networking = 2, Inconsistent = 3 };

// Ad-type flags; the service always starts the network with both.
inline constexpr int kAdTypeInterstitial = 3;
inline constexpr int kAdTypeRewardedVideo = 128;
inline constexpr int kAdTypesBoth = kAdTypeInterstitial | kAdTypeRewardedVideo;

// "UNDETERMINED", "NON_PERSONALIZED", "PARTLY_PERSONALIZED", "PERSONALIZED".
std::string_view ConsentStatusName(ConsentStatus status);
std::optional<ConsentStatus> ConsentStatusFromInt(int value);

struct Consent {
    ConsentStatus status = ConsentStatus::Undetermined;
};

struct ConsentError {
    int code = 0;
    std::string reason;
};

class IConsentInfoUpdateListener {
public:
    virtual ~IConsentInfoUpdateListener() = default;
    virtual void onConsentInfoUpdated(const Consent& consent) = 0;
    virtual void onFailedToUpdateConsentInfo(const ConsentError* error) = 0;
};

class IConsentFormListener {
public:
    virtual ~IConsentFormListener() = default;
    virtual void onConsentFormLoaded() = 0;
    virtual void onConsentFormOpened() = 0;
    virtual void onConsentFormClosed(const Consent& consent) = 0;
    virtual void onConsentFormError(const ConsentError& error) = 0;
};

class IPermissionListener {
public:
    virtual ~IPermissionListener() = default;
    // 0 granted, anything else refused.
    virtual void writeExternalStorageResponse(int result) = 0;
    virtual void accessCoarseLocationResponse(int result) = 0;
};

class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool precache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;
};

}  // namespace Quorvale::Ad
