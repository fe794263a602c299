#pragma once
// Draws the house network's screens over the game: the consent form, the interstitial card
// with its close button and the rewarded-video card with a real-time countdown and a skip
// button (a skip closes the video unwatched). While a screen is up it blocks the input below
// (its window is a full-screen target on the topmost canvas), and the game is paused and
// muted; both come back when it closes. Headless runs answer by AdScript.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Ad/AdPause.h"
#include "game/Ad/IHouseAdPresenter.h"

namespace Quorvale::Ad {

class HouseAdScreen : public Engine::Component, public IHouseAdPresenter {
public:
    // One house ad: a title and a line (localization keys) over a colour.
    struct Card {
        std::string titleKey;
        std::string bodyKey;
        Engine::Color color;
    };

    // Designer-set.
    Engine::Ref<Engine::GameObject> window;  // full-screen blocker, parent of both panels
    Engine::Ref<Engine::GameObject> adPanel;
    Engine::Ref<Engine::GameObject> consentPanel;
    Engine::Ref<Engine::UI::Image> cardImage;
    Engine::Ref<Engine::UI::Text> cardTitle;
    Engine::Ref<Engine::UI::Text> cardBody;
    Engine::Ref<Engine::GameObject> countdown;  // shown with the rewarded video only
    Engine::Ref<Engine::UI::Text> countdownText;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Button> skipButton;
    Engine::Ref<Engine::UI::Button> personalisedButton;
    Engine::Ref<Engine::UI::Button> nonPersonalisedButton;
    std::vector<Card> cards;
    float rewardedSeconds = 5;
    float scriptedInterstitialSeconds = 1.5f;  // how long a script looks at an interstitial
    float scriptedSkipSeconds = 1;

    void PresentConsentForm(std::function<void(bool personalised)> answered) override;
    void PresentInterstitial(std::function<void()> closed) override;
    void PresentRewardedVideo(std::function<void(bool finished)> done) override;
    bool IsPresenting() const override { return mode_ != Mode::None; }

    // Seconds left on the rewarded video's countdown.
    float RemainingSeconds() const { return remaining_; }
    int CardIndex() const { return cardIndex_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Mode { None, Consent, Interstitial, Rewarded };

    void Open(Mode mode);
    void ShowNextCard();
    void Finish(bool answer);
    void ShowCountdown();
    std::string Text(const std::string& key) const;

    Mode mode_ = Mode::None;
    AdPause pause_;
    std::function<void(bool)> consentAnswered_;
    std::function<void()> interstitialClosed_;
    std::function<void(bool)> rewardedDone_;
    float remaining_ = 0;
    float shownFor_ = 0;
    int cardIndex_ = -1;
};

}  // namespace Quorvale::Ad
