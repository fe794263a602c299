#include "game/Ad/AdBreakScreen.h"

#include "game/Ad/AdStats.h"
#include "game/Localization/LocalizationService.h"

namespace Quorvale::Ad {

void AdBreakScreen::Start() {
    // The hub may have started the break earlier in this same frame.
    if (window && !counting_)
        window->SetActive(false);
    if (showAdWarningText) {
        if (auto* service = Localization::LocalizationService::Instance())
            showAdWarningText->SetText(service->GetTextByKey("showAdWarningText"));
    }
}

void AdBreakScreen::Show(std::function<void()> showAd) {
    if (AdBreakScreen* other = countingScreen_.get(); other && other->counting_)
        return;  // one break at a time
    countingScreen_ = this;
    if (window)
        window->SetActive(true);
    ++AdStats::breaks;
    StartCoroutine(StartingAd(std::move(showAd)));
}

void AdBreakScreen::OnDisable() {
    // Leaving mid-countdown (a scene change) gives the game its time back.
    if (counting_) {
        counting_ = false;
        Engine::Time::SetTimeScale(timeScale_);
    }
}

Engine::Routine AdBreakScreen::StartingAd(std::function<void()> showAd) {
    counting_ = true;
    timeScale_ = Engine::Time::timeScale();
    Engine::Time::SetTimeScale(0);
    for (const char* dots : {"...", "..", "."}) {
        if (countdownText)
            countdownText->SetText(dots);
        co_await Engine::WaitRealSeconds(kDotSeconds);
    }
    if (window)
        window->SetActive(false);
    counting_ = false;
    Engine::Time::SetTimeScale(timeScale_);
    if (showAd)
        showAd();
}

}  // namespace Quorvale::Ad
