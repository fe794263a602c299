/*
 * Lights one icon per wanted star and pulses the last one lit. Start subscribes ChangeGUI to the
 * controller and calls it once for the first drawing; after that each StarCountChanged event runs
 * it. starCount holds the highest count seen since Start, and OnDisable ends the subscription.
 */
#include "game/Game/LevelRun/PoliceStars.h"

#include <algorithm>

#include "engine/ui/Tween.h"
#include "game/Game/Police/PoliceController.h"

namespace Quorvale::Game {

void PoliceStars::Start() {
    // Below any real count, so the first ChangeGUI passes its test even with 0 stars and switches
    // the icons off.
    starCount = -1;
    // Without this a second Start would leave the handler registered twice.
    if (PoliceController* old = subscribed_.get())
        old->StarCountChanged.Unsubscribe(this, &PoliceStars::ChangeGUI);
    subscribed_ = controller;
    if (PoliceController* police = subscribed_.get())
        police->StarCountChanged.Subscribe(this, &PoliceStars::ChangeGUI);
    ChangeGUI();
}

void PoliceStars::OnDisable() {
    if (PoliceController* police = subscribed_.get())
        police->StarCountChanged.Unsubscribe(this, &PoliceStars::ChangeGUI);
    subscribed_ = nullptr;
}

void PoliceStars::ChangeGUI() {
    PoliceController* police = controller.get();
    const int wanted = police ? police->StarCount() : 0;
    if (starCount >= wanted)
        return;
    starCount = wanted;
    const int icons = static_cast<int>(stars.size());
    if (starCount > icons && !warnedTooMany_) {
        warnedTooMany_ = true;
        Engine::Log::Warning("PoliceStars: " + std::to_string(starCount) + " stars but only " +
                             std::to_string(icons) + " icons; the extra stars are not shown");
    }
    // With 5 stars and 3 icons, three are lit and the third one pulses, while starCount stays 5.
    const int shown = std::min(starCount, icons);
    for (int i = 0; i < icons; ++i)
        if (Engine::GameObject* star = stars[static_cast<std::size_t>(i)].get())
            star->SetActive(i < shown);
    if (shown <= 0)
        return;
    if (Engine::GameObject* newest = stars[static_cast<std::size_t>(shown - 1)].get())
        Pulse(newest->transform());
}

void PoliceStars::Pulse(Engine::Transform* star) {
    namespace UI = Engine::UI;
    UI::Tweens::KillAll(star);
    // A killed tween can leave the star at a size in between, so width and height go back to 1
    // before the new pulse.
    star->SetLocalScale(Engine::Vector3(1, 1, star->localScale().z));
    // The callbacks run later, when the star may be destroyed; the reference lets them notice
    // that.
    Engine::Ref<Engine::Transform> target = star;
    UI::Tweens::ScaleX(star, kPulseScale, kPulseSeconds)
        ->SetEase(UI::Ease::OutElastic)
        .SetLoops(kPulseLoops)
        .OnComplete([target] {
            if (Engine::Transform* t = target.get())
                UI::Tweens::ScaleX(t, 1.0f, kPulseSeconds);
        });
    UI::Tweens::ScaleY(star, kPulseScale, kPulseSeconds)
        ->SetEase(UI::Ease::OutElastic)
        .SetLoops(kPulseLoops)
        .OnComplete([target] {
            if (Engine::Transform* t = target.get())
                UI::Tweens::ScaleY(t, 1.0f, kPulseSeconds);
        });
}

}  // namespace Quorvale::Game
