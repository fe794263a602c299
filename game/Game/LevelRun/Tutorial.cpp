/*
 * Runs the tutorial as one long coroutine that goes through its steps in a fixed order. ShowStep
 * puts up the message and the hint, then the coroutine waits: for joystick movement, for the
 * attack and jump buttons, for clicks through Explain, and last for points. The members step and
 * waiting tell outside readers where it stands. After the score step it reports LevelFinished to
 * the hub.
 */
#include "game/Game/LevelRun/Tutorial.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Tween.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/PlayerActions.h"

namespace Quorvale::Game {
namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 1.0f;
constexpr int kPulseLoops = 5;
}  // namespace

Engine::Routine Tutorial::StartTutorial() {
    return StartTutorial(0);
}

void Tutorial::ShowStep(int n, const std::string& key, const std::string& shortKey) {
    step = n;
    if (message)
        message->ShowWithPause(key, shortKey);
    // Hints 1 to 7 are hidden when the next step is shown. The eighth has no successor, so it is
    // hidden after its pulse.
    SetActiveAndInactiveElements(n, n == kStepCount);
}

Engine::Routine Tutorial::Explain(int n, const std::string& key, const std::string& shortKey) {
    ShowStep(n, key, shortKey);
    // Cleared before the wait, or the click that ended the previous explanation would end this one
    // at once.
    clicked = false;
    if (nextStepButton)
        nextStepButton->gameObject()->SetActive(true);
    waiting = Waiting::NextStep;
    co_await Engine::WaitUntil([this] { return clicked; });
    co_await Engine::WaitSeconds(0.3f);
}

Engine::Routine Tutorial::StartTutorial(float /*delay*/) {
    co_await Engine::WaitSeconds(1);

    ShowStep(1, moveJoystickStr, moveJoystickStrShort);
    joystickDistanceToCover = kDistanceToCover;
    joystickDistanceCovered = 0;
    if (joystickDragGesture)
        joyLastPos = joystickDragGesture->position();
    waiting = Waiting::Move;
    // Adds up the path between frames, not the distance from the start: 15 units out and 10 back
    // reach the 25 needed.
    while (joystickDistanceCovered < joystickDistanceToCover) {
        if (joystickDragGesture) {
            const Engine::Vector3 now = joystickDragGesture->position();
            joystickDistanceCovered += Engine::Magnitude(now - joyLastPos);
            joyLastPos = now;
        }
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitSeconds(1);

    ShowStep(2, attackStr, attackStrShort);
    waiting = Waiting::Attack;
    // A press is reported only in the frame it happens, so the button has to be asked every frame.
    while (!Engine::Input::GetButtonDown(PlayerActions::kAttack))
        co_await Engine::NextFrame();
    co_await Engine::WaitSeconds(1);

    ShowStep(3, jumpStr, jumpStrShort);
    waiting = Waiting::Jump;
    while (!Engine::Input::GetButtonDown(PlayerActions::kJump))
        co_await Engine::NextFrame();
    co_await Engine::WaitSeconds(1);

    if (nextStepButton) {
        // Starts from an empty list, so a repeated run does not stack handlers. The handler hides
        // the button and Explain shows it again for the next text.
        nextStepButton->onClick.RemoveAllListeners();
        nextStepButton->onClick.AddListenerWhileAlive(this, [](Tutorial& t) {
            t.clicked = true;
            if (t.nextStepButton)
                t.nextStepButton->gameObject()->SetActive(false);
        });
    } else {
        Engine::Log::Warning("Tutorial: no next-step button; the explanations pass by themselves");
    }
    const std::string* explanations[][2] = {{&lifeStr, &lifeStrShort},
                                            {&moneyStr, &moneyStrShort},
                                            {&upgradeStr, &upgradeStrShort},
                                            {&mapStr, &mapStrShort}};
    // Runs through 4, 5, 6 and 7, so the order of the rows has to match the order of the hints in
    // setActiveGestures.
    int n = 4;
    for (auto& e : explanations) {
        if (!nextStepButton)
            clicked = true;
        co_await Explain(n++, *e[0], *e[1]);
    }

    ShowStep(8, scoreStr, scoreStrShort);
    GameState* hub = GameState::instance();
    // Points earned in the earlier steps do not count. From a score of 200 the step ends at 351,
    // since the gain has to exceed kScoreToEarn.
    curScore = hub ? hub->Scores() : 0;
    waiting = Waiting::Score;
    co_await Engine::WaitUntil([this] {
        GameState* h = GameState::instance();
        // While there is no hub the step keeps waiting.
        return h && h->Scores() > curScore + kScoreToEarn;
    });
    co_await Engine::WaitSeconds(1);
    waiting = Waiting::Done;
    if (GameState* h = GameState::instance())
        h->LevelFinished();
}

void Tutorial::SetActiveAndInactiveElements(int stepNum, bool disableAfterTween) {
    // All hints are hidden before the step number is checked, so an unknown step leaves none on
    // screen.
    for (auto& gesture : setActiveGestures) {
        if (gesture)
            gesture->SetActive(false);
    }
    if (stepNum < 1 || stepNum > static_cast<int>(setActiveGestures.size())) {
        Engine::Log::Warning("Tutorial: there is no hint for step " + std::to_string(stepNum));
        return;
    }
    Engine::GameObject* hint = setActiveGestures[static_cast<std::size_t>(stepNum - 1)].get();
    if (!hint)
        return;
    hint->SetActive(true);
    Engine::Transform* t = hint->transform();
    // Real time keeps the hint pulsing while the message box holds the game clock.
    Engine::UI::Tweens::ScaleX(t, kPulseScale, kPulseSeconds)
        ->SetEase(Engine::UI::Ease::OutElastic)
        .SetRealTime()
        .SetLoops(kPulseLoops);
    auto y = Engine::UI::Tweens::ScaleY(t, kPulseScale, kPulseSeconds);
    y->SetEase(Engine::UI::Ease::OutElastic).SetRealTime().SetLoops(kPulseLoops);
    if (disableAfterTween) {
        Engine::Ref<Engine::GameObject> ref(hint);
        // Both tweens have the same length, so one callback is enough. It holds a reference
        // because the hint may be destroyed before the pulse ends.
        y->OnComplete([ref] {
            if (ref)
                ref->SetActive(false);
        });
    }
}

}  // namespace Quorvale::Game
