/*
 * Simulates an ad network by queueing callbacks and handing the drawing to a presenter. Requests
 * put their answers in queue_ through Later, and Pump runs them on a later frame, so listeners are
 * not called from inside the request. The consent calls read and store the status in the
 * preferences; initialize starts loading, and show needs a loaded ad, a presenter and no other ad
 * on screen. When an ad closes, its kind is loaded again, which keeps the cycle going.
 */
#include "game/Ad/HouseAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/Ad/AdStats.h"
#include "game/Ad/ConsentRegion.h"
#include "game/Ad/IHouseAdPresenter.h"

namespace Quorvale::Ad {

void HouseConsentForm::load() {
    network_.Later([this] {
        // Set on delivery, so isLoaded() stays false until the listener is about to be told.
        loaded_ = true;
        if (listener_)
            listener_->onConsentFormLoaded();
    });
}

void HouseConsentForm::showAsActivity() {
    IHouseAdPresenter* presenter = network_.presenter_;
    if (!presenter) {
        network_.Later([this] {
            if (listener_)
                listener_->onConsentFormError(ConsentError{1, "no screen to show the form on"});
        });
        return;
    }
    // Queued before the presenter is called, so "opened" still comes ahead of "closed" if the
    // presenter answers at once.
    network_.Later([this] {
        if (listener_)
            listener_->onConsentFormOpened();
    });
    presenter->PresentConsentForm([this](bool personalised) {
        const ConsentStatus status =
            personalised ? ConsentStatus::Personalized : ConsentStatus::NonPersonalized;
        // Stored straight away, ahead of the queued callback, so getConsentStatus() already
        // returns the new choice when the listener runs.
        network_.StoreConsent(status);
        network_.Later([this, status] {
            if (listener_)
                listener_->onConsentFormClosed(Consent{status});
        });
    });
}

HouseAdNetwork::HouseAdNetwork() = default;
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::requestConsentInfoUpdate(const std::string& appKey,
                                              IConsentInfoUpdateListener* listener) {
    if (appKey.empty()) {
        Later([listener] {
            if (listener) {
                // The listener gets a pointer to a local, valid only during the call.
                const ConsentError error{3, "no app key"};
                listener->onFailedToUpdateConsentInfo(&error);
            }
        });
        return;
    }
    if (updateFailure_) {
        // The copy fixes the answer at request time; changing updateFailure_ before delivery does
        // not alter it.
        ConsentError error = *updateFailure_;
        Later([listener, error] {
            if (listener)
                listener->onFailedToUpdateConsentInfo(&error);
        });
        return;
    }
    // A set override wins over the region. The answer is chosen now, but shouldShow_ changes only
    // on delivery, just before the listener is called.
    const ConsentShouldShow answer =
        dialogOverride_ ? *dialogOverride_
                        : (ConsentFormApplies() ? ConsentShouldShow::Yes : ConsentShouldShow::No);
    Later([this, listener, answer] {
        shouldShow_ = answer;
        if (listener)
            listener->onConsentInfoUpdated(Consent{getConsentStatus()});
    });
}

ConsentStatus HouseAdNetwork::getConsentStatus() const {
    if (!Engine::Preferences::HasKey(kConsentStatusKey))
        return ConsentStatus::Undetermined;
    const int stored = Engine::Preferences::GetInt(kConsentStatusKey, 0);
    // A stored number outside 0 to 3 is treated as if no choice had been made.
    if (auto status = ConsentStatusFromInt(stored))
        return *status;
    return ConsentStatus::Undetermined;
}

std::optional<Consent> HouseAdNetwork::getConsent() const {
    const ConsentStatus status = getConsentStatus();
    if (status == ConsentStatus::Undetermined)
        return std::nullopt;
    return Consent{status};
}

void HouseAdNetwork::StoreConsent(ConsentStatus status) {
    Engine::Preferences::SetInt(kConsentStatusKey, static_cast<int>(status));
}

HouseConsentForm* HouseAdNetwork::buildConsentForm(IConsentFormListener* listener) {
    if (!presenter_)
        return nullptr;
    // The network owns the form. Building another destroys the previous one, so a pointer from an
    // earlier call must no longer be used.
    form_ = std::make_unique<HouseConsentForm>(*this, listener);
    return form_.get();
}

void HouseAdNetwork::requestAndroidMPermissions(IPermissionListener* listener) {
    // The desktop asks nothing: both answers are "granted".
    Later([listener] {
        if (!listener)
            return;
        listener->writeExternalStorageResponse(0);
        listener->accessCoarseLocationResponse(0);
    });
}

void HouseAdNetwork::initialize(const std::string& appKey, int adTypes, bool /*hasConsent*/) {
    // Leaves initialized_ false, which makes isLoaded() refuse each kind and show() present
    // nothing.
    if (appKey.empty()) {
        Engine::Log::Warning("HouseAdNetwork: started without an app key; no ads");
        return;
    }
    ++initializeCount_;
    initialized_ = true;
    StartLoading(adTypes);
}

void HouseAdNetwork::initialize(const std::string& appKey, int adTypes, const Consent& consent) {
    // House ads carry no tracking, so both consent kinds serve the same cards.
    initialize(appKey, adTypes, consent.status != ConsentStatus::Undetermined);
}

void HouseAdNetwork::StartLoading(int adTypes) {
    adTypes_ |= adTypes;
    // The types are bit flags: kAdTypesBoth is 3 | 128 = 131, which passes both tests and queues
    // two loads.
    if (adTypes & kAdTypeInterstitial)
        Later([this] { interstitialLoaded_ = true; });
    if (adTypes & kAdTypeRewardedVideo) {
        Later([this] {
            rewardedLoaded_ = true;
            if (rewarded_)
                rewarded_->onRewardedVideoLoaded(false);
        });
    }
}

bool HouseAdNetwork::isLoaded(int adType) const {
    if (!initialized_ || showing_)
        return false;
    // Unlike the flag tests in StartLoading, this compares whole values, so the combined 131
    // matches neither kind and gives false.
    if (adType == kAdTypeInterstitial)
        return interstitialLoaded_;
    if (adType == kAdTypeRewardedVideo)
        return rewardedLoaded_;
    return false;
}

void HouseAdNetwork::show(int adType) {
    if (!isLoaded(adType) || !presenter_ || presenter_->IsPresenting()) {
        // Only a rewarded request hears of the failure through a callback; a refused interstitial
        // is just logged.
        if (adType == kAdTypeRewardedVideo) {
            Later([this] {
                if (rewarded_)
                    rewarded_->onRewardedVideoShowFailed();
            });
        }
        Engine::Log::Info("HouseAdNetwork: no ad of that kind is ready");
        return;
    }
    // Set before the presenter is called, because its completion callback clears the flag and may
    // run at once.
    showing_ = true;
    if (adType == kAdTypeInterstitial) {
        interstitialLoaded_ = false;
        ++AdStats::interstitials;
        presenter_->PresentInterstitial([this] {
            showing_ = false;
            StartLoading(kAdTypeInterstitial);  // the next card is ready a frame later
        });
        return;
    }
    rewardedLoaded_ = false;
    ++AdStats::rewarded;
    Later([this] {
        if (rewarded_)
            rewarded_->onRewardedVideoShown();
    });
    presenter_->PresentRewardedVideo([this](bool finished) {
        showing_ = false;
        // Both calls share one queued answer, so a finished video reports its reward directly
        // before closing; a skipped one reports only the close, with false. The reload is queued
        // afterwards, so "loaded" follows "closed".
        Later([this, finished] {
            if (!rewarded_)
                return;
            if (finished)
                rewarded_->onRewardedVideoFinished(0, "coins");
            rewarded_->onRewardedVideoClosed(finished);
        });
        StartLoading(kAdTypeRewardedVideo);
    });
}

void HouseAdNetwork::showTestScreen() {
    Engine::Log::Info(std::string("HouseAdNetwork: started ") + (initialized_ ? "yes" : "no") +
                      ", interstitial " + (interstitialLoaded_ ? "loaded" : "not loaded") +
                      ", rewarded video " + (rewardedLoaded_ ? "loaded" : "not loaded"));
}

void HouseAdNetwork::Later(std::function<void()> fn) {
    queue_.push_back(Answer{Engine::Time::frameCount(), std::move(fn)});
}

void HouseAdNetwork::Pump() {
    const long now = Engine::Time::frameCount();
    // Entries are appended in frame order, so checking the front is enough. An answer queued in
    // frame 10 waits until frame 11, and one added by a callback during this loop carries the
    // current frame and ends it.
    while (!queue_.empty() && queue_.front().frame < now) {
        // Taken off the queue before it runs, so a callback may queue more answers or even call
        // Pump() without running this one twice.
        std::function<void()> fn = std::move(queue_.front().fn);
        queue_.pop_front();
        fn();
    }
}

}  // namespace Quorvale::Ad
