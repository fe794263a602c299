/*
 * Shows message lines in a box while game time stands still. Both entry points fill in the texts,
 * call Present, give the close buttons their next action and set the time scale to 0. A sequence
 * calls itself again with the next index on a press, and the last press leads through
 * CloseButtonLogic to Closing, which undoes the pause and raises MessageShown.
 */
#include "game/Game/LevelRun/GameMessage.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Localization/LocalizationService.h"

namespace Quorvale::Game {
namespace {
// Without a localization service the key itself is shown.
std::string Localized(const std::string& key) {
    auto* service = ::Localization::LocalizationService::Instance();
    return service ? service->GetTextByKey(key) : key;
}
}  // namespace

bool GameMessage::IsShowing() const {
    return messageObject && messageObject->activeInHierarchy();
}

void GameMessage::Present() {
    if (messageObject)
        messageObject->SetActive(true);
    if (infoChar)
        infoChar->SetActive(true);
    // Scaled animation would freeze at time scale 0; Closing switches it back to Normal.
    if (playerAnimator)
        playerAnimator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
}

void GameMessage::SetCloseAction(std::function<void()> action) {
    for (Engine::UI::Button* button : {closeButton.get(), closeButton2.get()}) {
        if (!button)
            continue;
        // Clears the previous step's action, or one press would run old steps as well as the new
        // one.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListenerWhileAlive(this, [action](GameMessage&) { action(); });
    }
}

void GameMessage::ShowWithPause(const std::string& v, const std::string& shortDescripton) {
    if (shortDescriptionText)
        shortDescriptionText->gameObject()->SetActive(true);
    SetCloseAction([this] { CloseButtonLogic(); });
    if (messageText)
        messageText->SetText(Localized(v));
    if (shortDescriptionText)
        shortDescriptionText->SetText(shortDescripton.empty() ? std::string()
                                                              : Localized(shortDescripton));
    Present();
    Engine::Time::SetTimeScale(0);
}

void GameMessage::ShowSequenceWithPause(const std::vector<std::string>& description,
                                        const std::string& shortDescription, int startWithIndex) {
    // Checked before the box or the clock is touched, so an empty list leaves the game running.
    if (startWithIndex < 0 || startWithIndex >= static_cast<int>(description.size())) {
        Engine::Log::Warning("GameMessage: message " + std::to_string(startWithIndex) +
                             " is outside the " + std::to_string(description.size()) +
                             " lines; nothing is shown");
        return;
    }
    if (messageText)
        messageText->SetText(Localized(description[static_cast<std::size_t>(startWithIndex)]));
    if (shortDescriptionText)
        shortDescriptionText->SetText(shortDescription);
    Present();
    if (startWithIndex < static_cast<int>(description.size()) - 1) {
        // The texts are captured by value because the press comes after this call has returned.
        // With three keys, indexes 0 and 1 install a next step and index 2 installs the close.
        SetCloseAction([this, description, shortDescription, startWithIndex] {
            ShowSequenceWithPause(description, shortDescription, startWithIndex + 1);
        });
    } else {
        SetCloseAction([this] { CloseButtonLogic(); });
    }
    Engine::Time::SetTimeScale(0);
}

void GameMessage::CloseButtonLogic() {
    StartCoroutine(Closing());
}

Engine::Routine GameMessage::Closing() {
    // During the frame of the press the box is still up and the clock still stopped.
    co_await Engine::NextFrame();
    Engine::Time::SetTimeScale(1);
    if (messageObject)
        messageObject->SetActive(false);
    if (infoChar)
        infoChar->SetActive(false);
    if (playerAnimator)
        playerAnimator->SetUpdateMode(Engine::AnimatorUpdateMode::Normal);
    // Raised last, so a listener that opens another message does not have it hidden or unpaused by
    // the lines above.
    MessageShown.Raise();
}

}  // namespace Quorvale::Game
