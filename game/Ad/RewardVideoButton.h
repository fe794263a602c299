#pragma once
// A button that plays a rewarded video and pays what its owner gave it once the video has
// been watched to the end. Many may be on screen; the one that asked is kept in one shared
// slot, which any result (watched or closed) clears, so a video pays only the button that
// asked for it, only when it was watched, and only once.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace Quorvale::Ad {

class RewardVideoButton : public Engine::Component {
public:
    void SetReward(std::function<void()> RewardAction) {
        this->RewardAction = std::move(RewardAction);
    }

    // This button asked for the video now playing.
    bool activated() const { return pendingRequester_.get() == this; }
    static RewardVideoButton* PendingRequester() { return pendingRequester_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ShowIncentivized();
    void GiveReward();
    void VideoClosed();

private:
    std::function<void()> RewardAction;
    Engine::Ref<Engine::UI::Button> button;
    bool subscribed_ = false;
    static inline Engine::Ref<RewardVideoButton> pendingRequester_;
};

}  // namespace Quorvale::Ad
