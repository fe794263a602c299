/*
 * Requests a rewarded video on a click and pays out when the network reports it watched. The
 * network's events reach every subscribed button, so a shared slot naming the requester decides
 * which one reacts. Subscribing happens in OnEnable, or later from Update if the ad controller was
 * not there yet.
 */
#include "game/Ad/RewardVideoButton.h"

#include "game/Ad/AdController.h"
#include "game/Data/GameData.h"
#include "game/Data/SaveData.h"

namespace Quorvale::Ad {

namespace {
IAdNetwork* Network() {
    auto* controller = AdController::Instance();
    return controller ? controller->ad : nullptr;
}
}  // namespace

void RewardVideoButton::OnEnable() {
    button = gameObject()->GetComponent<Engine::UI::Button>();
    if (button) {
        // Clears the listeners first, since this runs on each enable and again from Update;
        // otherwise one click would request several videos.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListenerWhileAlive(this,
                                              [](RewardVideoButton& b) { b.ShowIncentivized(); });
    }
    if (IAdNetwork* ad = Network(); ad && !subscribed_) {
        ad->UserWatchedRewardedVideo().Subscribe(this, &RewardVideoButton::GiveReward);
        ad->RewardedVideoClosed().Subscribe(this, &RewardVideoButton::VideoClosed);
        subscribed_ = true;
    }
}

void RewardVideoButton::OnDisable() {
    if (IAdNetwork* ad = Network(); ad && subscribed_) {
        ad->UserWatchedRewardedVideo().Unsubscribe(this, &RewardVideoButton::GiveReward);
        ad->RewardedVideoClosed().Unsubscribe(this, &RewardVideoButton::VideoClosed);
    }
    subscribed_ = false;
}

void RewardVideoButton::Update() {
    if (!button)
        return;
    IAdNetwork* ad = Network();
    const bool subscribedNow = subscribed_;
    if (ad && !subscribedNow) {
        // The controller came up after this button was enabled.
        OnEnable();
    }
    button->SetInteractable(Engine::BuildInfo::isDevelopmentBuild() ||
                            (ad && ad->IncentivizedLoaded()));
}

void RewardVideoButton::ShowIncentivized() {
    // Must be set before the request, because a development build raises the watched event inside
    // the call.
    pendingRequester_ = this;
    if (auto* controller = AdController::Instance())
        controller->ShowIncentivized();
}

void RewardVideoButton::GiveReward() {
    if (pendingRequester_.get() != this)
        return;
    // The slot is cleared before the reward runs, so a second event cannot pay again. Saving comes
    // after the reward so that the file includes it.
    pendingRequester_ = nullptr;
    if (RewardAction)
        RewardAction();
    auto* data = Data::GameData::Instance();
    if (data && data->saveData)
        data->saveData->Save();
    else if (auto* save = Engine::FindObjectOfType<Data::SaveData>())
        save->Save();
}

void RewardVideoButton::VideoClosed() {
    pendingRequester_ = nullptr;
}

}  // namespace Quorvale::Ad
