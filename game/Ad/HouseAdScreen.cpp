/*
 * Runs one modal screen at a time as a small state machine: a Present call stores its callback and
 * opens a mode, and Finish closes that mode and answers the callback. Buttons and Update both end
 * a screen through Finish, so closing and unpausing happen in one place. Update drives the
 * rewarded countdown and, for scripted runs, the timed answers.
 */
#include "game/Ad/HouseAdScreen.h"

#include <cmath>

#include "game/Ad/AdScript.h"
#include "game/Localization/LocalizationService.h"

namespace Quorvale::Ad {

// Each handler checks the mode first, so a click that arrives after Finish has reset it to None,
// or while another kind of screen is up, does nothing.
void HouseAdScreen::Awake() {
    if (window)
        window->SetActive(false);
    if (closeButton)
        closeButton->onClick.AddListenerWhileAlive(this, [](HouseAdScreen& s) {
            if (s.mode_ == Mode::Interstitial)
                s.Finish(true);
        });
    if (skipButton)
        skipButton->onClick.AddListenerWhileAlive(this, [](HouseAdScreen& s) {
            if (s.mode_ == Mode::Rewarded)
                s.Finish(false);
        });
    if (personalisedButton)
        personalisedButton->onClick.AddListenerWhileAlive(this, [](HouseAdScreen& s) {
            if (s.mode_ == Mode::Consent)
                s.Finish(true);
        });
    if (nonPersonalisedButton)
        nonPersonalisedButton->onClick.AddListenerWhileAlive(this, [](HouseAdScreen& s) {
            if (s.mode_ == Mode::Consent)
                s.Finish(false);
        });
}

void HouseAdScreen::OnDestroy() {
    // A scene change under an open screen must not leave the game paused and silent.
    pause_.End();
}

// Without a localization service the key itself is shown, so a card still has visible text.
std::string HouseAdScreen::Text(const std::string& key) const {
    if (auto* service = Localization::LocalizationService::Instance())
        return service->GetTextByKey(key);
    return key;
}

// Resets the shown time, so the scripted delays in Update count from this opening and not from an
// earlier screen.
void HouseAdScreen::Open(Mode mode) {
    mode_ = mode;
    shownFor_ = 0;
    pause_.Begin();
    if (window)
        window->SetActive(true);
    if (consentPanel)
        consentPanel->SetActive(mode == Mode::Consent);
    if (adPanel)
        adPanel->SetActive(mode != Mode::Consent);
    if (closeButton)
        closeButton->gameObject()->SetActive(mode == Mode::Interstitial);
    if (skipButton)
        skipButton->gameObject()->SetActive(mode == Mode::Rewarded);
    if (countdown)
        countdown->SetActive(mode == Mode::Rewarded);
}

// The index starts at -1, so the first ad shows card 0; with three cards the sequence is 0, 1, 2,
// 0. The empty check also prevents a modulo by zero.
void HouseAdScreen::ShowNextCard() {
    if (cards.empty())
        return;
    cardIndex_ = (cardIndex_ + 1) % static_cast<int>(cards.size());
    const Card& card = cards[static_cast<size_t>(cardIndex_)];
    if (cardImage)
        cardImage->color = card.color;
    if (cardTitle)
        cardTitle->SetText(Text(card.titleKey));
    if (cardBody)
        cardBody->SetText(Text(card.bodyKey));
}

void HouseAdScreen::PresentConsentForm(std::function<void(bool)> answered) {
    consentAnswered_ = std::move(answered);
    Open(Mode::Consent);
}

void HouseAdScreen::PresentInterstitial(std::function<void()> closed) {
    interstitialClosed_ = std::move(closed);
    ShowNextCard();
    Open(Mode::Interstitial);
}

// The remaining time is set before ShowCountdown, otherwise the label would open with the previous
// video's leftover value.
void HouseAdScreen::PresentRewardedVideo(std::function<void(bool)> done) {
    rewardedDone_ = std::move(done);
    remaining_ = rewardedSeconds;
    ShowNextCard();
    Open(Mode::Rewarded);
    ShowCountdown();
}

// Rounds up, so 4.2 seconds left reads "5" and "0" appears only when the time has run out.
void HouseAdScreen::ShowCountdown() {
    if (countdownText)
        countdownText->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
}

// The mode is copied and then cleared before the callback runs, so IsPresenting is already false
// inside it and a repeated click is ignored. std::exchange empties the stored callback before
// calling it, so a callback that presents the same kind of screen can store a new one without
// losing it.
void HouseAdScreen::Finish(bool answer) {
    const Mode mode = mode_;
    mode_ = Mode::None;
    if (window)
        window->SetActive(false);
    pause_.End();
    // The callback may open the next screen at once, so it runs last.
    if (mode == Mode::Consent && consentAnswered_)
        std::exchange(consentAnswered_, nullptr)(answer);
    else if (mode == Mode::Interstitial && interstitialClosed_)
        std::exchange(interstitialClosed_, nullptr)();
    else if (mode == Mode::Rewarded && rewardedDone_)
        std::exchange(rewardedDone_, nullptr)(answer);
}

void HouseAdScreen::Update() {
    if (mode_ == Mode::None)
        return;
    // Ads run in real time: the game below stands at time scale 0.
    const float dt = Engine::Time::unscaledDeltaTime();
    shownFor_ += dt;
    const AdScript script = CurrentAdScript();
    if (mode_ == Mode::Rewarded) {
        remaining_ = std::max(0.0f, remaining_ - dt);
        ShowCountdown();
        // Completion is tested before the scripted skip, so a frame that satisfies both counts as
        // watched. The return keeps that frame from calling Finish again.
        if (remaining_ <= 0) {
            Finish(true);
            return;
        }
        if (script == AdScript::Skip && shownFor_ >= scriptedSkipSeconds)
            Finish(false);
        return;
    }
    // With a real player the consent form and the interstitial wait for a button; only the
    // rewarded countdown above ends by itself.
    if (script == AdScript::Player)
        return;
    // Any script other than Skip that gets here, Fail included, accepts personalised ads, by
    // default after 1 second.
    if (mode_ == Mode::Consent && shownFor_ >= scriptedSkipSeconds)
        Finish(script != AdScript::Skip);
    else if (mode_ == Mode::Interstitial && shownFor_ >= scriptedInterstitialSeconds)
        Finish(true);
}

}  // namespace Quorvale::Ad
