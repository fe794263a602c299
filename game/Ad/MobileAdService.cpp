/*
 * Connects the game's ad requests to the house network and holds back network start-up until
 * consent has been dealt with. Init asks for the consent information; the answer reaches
 * CheckConsent, which either starts the ads through InitializeAd or opens the form, whose closing
 * starts them. Update pumps the network, which brings the answers back to the listener methods
 * here. Rewarded results go out as two events, watched and closed, that waiting buttons subscribe
 * to.
 */
#include "game/Ad/MobileAdService.h"

#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"
#include "game/Ad/AdScript.h"
#include "game/Ad/HouseAdScreen.h"

namespace Quorvale::Ad {

namespace {
void Log(const std::string& line) {
    Engine::Log::Info(line);
}
}  // namespace

// A duplicate instance stops here, and Start and Update repeat the check, so only the singleton
// drives its network. The scripted failure is set up this early so that it is in place before Init
// requests the consent information.
void MobileAdService::Awake() {
    Singleton::Awake();
    if (Instance() != this)
        return;
    if (CurrentAdScript() == AdScript::Fail)
        network_->SetConsentUpdateFailure(
            ConsentError{static_cast<int>(ConsentErrorCode::Networking), "no connection"});
}

void MobileAdService::Start() {
    if (Instance() != this)
        return;
    network_->SetPresenter(screen.get());
}

void MobileAdService::Update() {
    if (Instance() != this)
        return;
    // A screen that has gone away must be dropped before Pump, because the network holds a plain
    // pointer to it and pumping may present something.
    if (!screen)
        network_->SetPresenter(nullptr);
    network_->Pump();
}

bool MobileAdService::IncentivizedLoaded() const {
    return network_->isLoaded(kAdTypeRewardedVideo);
}

bool MobileAdService::InterstitialLoaded() const {
    return network_->isLoaded(kAdTypeInterstitial);
}

// The presenter is set here as well as in Start, so the order of the two calls does not matter.
// Ads are not initialized here; that waits for the consent answer.
void MobileAdService::Init() {
    network_->SetPresenter(screen.get());
    network_->disableLocationPermissionCheck();
    network_->requestConsentInfoUpdate(APP_KEY_ANDROID, this);
    network_->requestAndroidMPermissions(this);
}

// CheckConsent raises the same event in the branches that start the ads, so subscribers can be
// called twice for one answer and must tolerate it. The raise here also covers the branch that
// opens the form.
void MobileAdService::onConsentInfoUpdated(const Consent& consent) {
    currentConsent = consent;
    CheckConsent();
    ConsentInfoUpdated.Raise();
}

// Decides from two answers: whether a dialog is called for (d) and what the player has already
// chosen (s). For example, d Yes with s Undetermined opens the form, while d Yes with a known s
// starts the ads at once. The settings flag must have its final value before the event is raised,
// because OpenGDPRSettings reads it in its handler.
void MobileAdService::CheckConsent() {
    shouldShowConsentUIinSettings = true;
    const ConsentShouldShow d = network_->shouldShowConsentDialog();
    const ConsentStatus s = network_->getConsentStatus();
    if ((d == ConsentShouldShow::Undetermined || d == ConsentShouldShow::Yes) &&
        s == ConsentStatus::Undetermined) {
        Log("Consent UNKNOWN status check consent");
        ShowConsentForm();
        return;
    }
    if (s != ConsentStatus::Undetermined) {
        Log("Consent KNOWN");
        InitializeAd(false);
        // The flag stays true here, so a player who has already answered can reopen the form from
        // the settings.
        ConsentInfoUpdated.Raise();
    } else if (d == ConsentShouldShow::No) {
        // No dialog is called for and no choice is stored, so the network starts with consent
        // forced to true and the settings button stays hidden.
        Log("Consent Consent.ShouldShow.FALSE");
        InitializeAd(true);
        shouldShowConsentUIinSettings = false;
        ConsentInfoUpdated.Raise();
    } else {
        // Reached only when s is Undetermined and d is none of Undetermined, Yes or No.
        Log("Consent Fallback behaviour");
        InitializeAd(false);
        shouldShowConsentUIinSettings = false;
        ConsentInfoUpdated.Raise();
    }
}

void MobileAdService::onFailedToUpdateConsentInfo(const ConsentError* error) {
    Log("onFailedToUpdateConsentInfo");
    // A failure may come without details; the first log line is then all that is written.
    if (!error)
        return;
    Log("onFailedToUpdateConsentInfo Reason: " + error->reason);
    switch (error->code) {
        case 0:
            Log("onFailedToUpdateConsentInfo - UNKNOWN");
            break;
        case 1:
            Log("onFailedToUpdateConsentInfo - INTERNAL - Error on SDK side. Includes JS-bridge or "
                "encoding/decoding errors");
            break;
        case 2:
            Log("onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response ");
            break;
        case 3:
            Log("onFailedToUpdateConsentInfo - INCONSISTENT - Incorrect SDK API usage");
            break;
        default:
            break;
    }
}

// Loading and showing are separate steps: load() leads to onConsentFormLoaded, which shows the
// form. The settings button also calls this, so the form, and InitializeAd after it, can run more
// than once in a session.
void MobileAdService::ShowConsentForm() {
    consentForm = network_->buildConsentForm(this);
    if (consentForm)
        consentForm->load();
}

void MobileAdService::onConsentFormLoaded() {
    Log("ConsentFormListener - onConsentFormLoaded");
    if (consentForm)
        consentForm->showAsActivity();
}

void MobileAdService::onConsentFormOpened() {
    Log("ConsentFormListener - onConsentFormOpened");
}

void MobileAdService::onConsentFormClosed(const Consent& consent) {
    currentConsent = consent;
    InitializeAd(false);
    Log("ConsentFormListener - onConsentFormClosed, consentStatus - " +
        std::string(ConsentStatusName(consent.status)));
}

// If the form fails, ads start only when a consent record already exists; otherwise the network
// stays uninitialized.
void MobileAdService::onConsentFormError(const ConsentError& error) {
    Log("ConsentFormListener - onConsentFormError, reason - " + error.reason);
    if (network_->getConsent())
        InitializeAd(false);
}

void MobileAdService::InitializeAd(bool forceConsentTrue) {
    const std::optional<Consent> consent = network_->getConsent();
    if (consent) {
        Log("Data Protection Consent Status: " + std::string(ConsentStatusName(consent->status)) +
            " forceConsentTrue: " + (forceConsentTrue ? "True" : "False"));
    } else {
        Log("Data Protection Consent Status: no consent object");
    }
    // The stored consent object is passed on only when it exists and nothing is forced. With no
    // record and forceConsentTrue false, the network is given plain false.
    if (forceConsentTrue || !consent)
        network_->initialize(APP_KEY_ANDROID, kAdTypesBoth, forceConsentTrue);
    else
        network_->initialize(APP_KEY_ANDROID, kAdTypesBoth, *consent);
    network_->setRewardedVideoCallbacks(this);
}

void MobileAdService::ShowInterstitial() {
    network_->show(kAdTypeInterstitial);
}

void MobileAdService::ShowIncentivized() {
    // Both events are raised inside this call, before it returns. Watched must come first: closed
    // clears the button waiting for its reward, so the reverse order would pay nobody.
    if (Engine::BuildInfo::isDevelopmentBuild()) {
        // Rewards can be tried without the network.
        UserWatchedRewardedVideoEvent.Raise();
        RewardedVideoClosedEvent.Raise();
        return;
    }
    network_->show(kAdTypeRewardedVideo);
}

void MobileAdService::ShowTestscreen() {
    network_->showTestScreen();
}

// A video that could not be shown counts as closed, so the waiting button is released without a
// reward.
void MobileAdService::onRewardedVideoShowFailed() {
    RewardedVideoClosedEvent.Raise();
}

void MobileAdService::onRewardedVideoFinished(double, const std::string&) {
    UserWatchedRewardedVideoEvent.Raise();
}

// The finished flag is not needed, since a watched video has its own event.
void MobileAdService::onRewardedVideoClosed(bool) {
    RewardedVideoClosedEvent.Raise();
}

// Android reports a granted permission as 0. The result is only logged.
void MobileAdService::writeExternalStorageResponse(int result) {
    Log(result == 0 ? "WRITE_EXTERNAL_STORAGE permission granted"
                    : "WRITE_EXTERNAL_STORAGE permission grant refused");
}

void MobileAdService::accessCoarseLocationResponse(int result) {
    Log(result == 0 ? "ACCESS_COARSE_LOCATION permission granted"
                    : "ACCESS_COARSE_LOCATION permission grant refused");
}

}  // namespace Quorvale::Ad
