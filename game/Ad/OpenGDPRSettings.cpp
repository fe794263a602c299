/*
 * Wires the privacy button to the consent form and keeps its visibility in step with the ad
 * service, refreshing one frame after Start and again on each consent update.
 */
#include "game/Ad/OpenGDPRSettings.h"

#include "game/Ad/MobileAdService.h"

namespace Quorvale::Ad {

void OpenGDPRSettings::Start() {
    if (openGDPRSettingsButton) {
        // The service is looked up at click time, so the handler holds no pointer that could go
        // stale.
        openGDPRSettingsButton->onClick.AddListener([] {
            if (auto* service = MobileAdService::Instance())
                service->ShowConsentForm();
        });
    }
    StartCoroutine(UpdateAfterOneFrame());
    if (auto* service = MobileAdService::Instance()) {
        service->ConsentInfoUpdated.Subscribe(this, &OpenGDPRSettings::UpdateUI);
        subscribed_ = true;
    }
}

void OpenGDPRSettings::OnDestroy() {
    // The service may already be gone at shutdown, or may not have existed when Start ran.
    if (auto* service = MobileAdService::Instance(); service && subscribed_)
        service->ConsentInfoUpdated.Unsubscribe(this, &OpenGDPRSettings::UpdateUI);
}

Engine::Routine OpenGDPRSettings::UpdateAfterOneFrame() {
    co_await Engine::NextFrame();
    UpdateUI();
}

// Without a service the button is hidden.
void OpenGDPRSettings::UpdateUI() {
    if (!openGDPRSettingsButton)
        return;
    auto* service = MobileAdService::Instance();
    openGDPRSettingsButton->gameObject()->SetActive(service &&
                                                    service->ShouldShowConsentUIinSettings());
}

}  // namespace Quorvale::Ad
