/*
 * Keeps the score total of a level run growing with a combo multiplier. Start subscribes to the
 * hub's ScoresChanged; a report then runs through ChangeComboCounter, which updates the combo
 * count, writes the multiplied sum back with SetScores, redraws the total and restarts the badge's
 * fade. The total itself lives in GameState, while the combo state lives here.
 */
#include "game/Game/LevelRun/GUIComboCounter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Game {
namespace {

constexpr Engine::Color kFlash{0, 1, 0, 1};
constexpr float kFlashSeconds = 0.4f;
constexpr float kFlashBackSeconds = 0.2f;

// Score arithmetic saturates at the int range instead of wrapping.
int SaturatedAdd(int total, int amount, int combo) {
    // The product of two ints plus a third fits in 64 bits, so the sum is exact before it is
    // clamped.
    const std::int64_t sum = static_cast<std::int64_t>(total) +
                             static_cast<std::int64_t>(amount) * static_cast<std::int64_t>(combo);
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void SetAlpha(Engine::UI::Graphic* g, float alpha) {
    if (g)
        g->color.a = alpha;
}

}  // namespace

void GUIComboCounter::Start() {
    comboCount = 0;
    highestCombo_ = 0;
    newScoreAdding = false;
    if (Engine::UI::Text* total = totalScores.get())
        totalScoresStartColor = total->color;
    // Must follow the saving of the start colour, because the flash returns to it.
    ChangeScores();
    if (Engine::UI::Text* combo = comboText.get())
        combo->SetText("");
    if (Engine::GameObject* badge = comboHitGameobject.get())
        badge->SetActive(false);
    lastTimeBotDied = Engine::Time::timeSinceLevelLoad();
    // If Start runs again, the old subscription goes first, otherwise one report would be counted
    // twice.
    if (GameState* old = hub_.get())
        old->ScoresChanged.Unsubscribe(this, &GUIComboCounter::ChangeComboCounter);
    hub_ = GameState::instance();
    if (GameState* hub = hub_.get())
        hub->ScoresChanged.Subscribe(this, &GUIComboCounter::ChangeComboCounter);
    else
        Engine::Log::Warning("GUIComboCounter: no GameState in the scene; scores are not counted");
}

void GUIComboCounter::OnDestroy() {
    if (GameState* hub = hub_.get())
        hub->ScoresChanged.Unsubscribe(this, &GUIComboCounter::ChangeComboCounter);
}

void GUIComboCounter::ChangeComboCounter(int scores) {
    newScoreAdding = true;
    const float now = Engine::Time::timeSinceLevelLoad();
    const float gap = now - lastTimeBotDied;
    lastTimeBotDied = now;
    // With a cooldown of 1.0, reports of 10 points at 5.0, 5.6 and 7.0 s get counts 1, 2 and 1 and
    // add 10, 20 and 10. A gap equal to the cooldown still continues the combo.
    if (gap > comboCooldown)
        comboCount = 1;
    else if (comboCount < std::numeric_limits<int>::max())
        ++comboCount;
    highestCombo_ = std::max(highestCombo_, comboCount);
    if (GameState* hub = hub_.get())
        hub->SetScores(SaturatedAdd(hub->Scores(), scores, comboCount));
    ChangeScores();
    if (Engine::GameObject* badge = comboHitGameobject.get())
        badge->SetActive(true);
    if (Engine::UI::Text* combo = comboText.get())
        combo->SetText(std::to_string(comboCount));
    if (badge_)
        StopCoroutine(badge_);
    badge_ = isActiveAndEnabled() ? StartCoroutine(FadeInComboInfo()) : Engine::RoutineId{};
}

void GUIComboCounter::ChangeScores() {
    Engine::UI::Text* total = totalScores.get();
    if (!total)
        return;
    GameState* hub = hub_.get();
    total->SetText(std::to_string(hub ? hub->Scores() : 0));
    // A flash still running would pull the colour against the new one. The return colour comes
    // from Start, since the current one may be half green.
    Engine::UI::Tweens::KillAll(total);
    const Engine::Color back = totalScoresStartColor;
    Engine::Ref<Engine::UI::Text> target = total;
    Engine::UI::Tweens::ColorTo(total, kFlash, kFlashSeconds)->OnComplete([target, back] {
        if (Engine::UI::Text* t = target.get())
            Engine::UI::Tweens::ColorTo(t, back, kFlashBackSeconds);
    });
}

void GUIComboCounter::SetBadgeAlpha(float alpha) {
    SetAlpha(comboHitImage.get(), alpha);
    SetAlpha(comboText.get(), alpha);
    SetAlpha(comboTextStatic.get(), alpha);
}

Engine::Routine GUIComboCounter::FadeInComboInfo() {
    // ChangeComboCounter has just set this flag; left set, it would end the loop on its first
    // pass.
    newScoreAdding = false;
    SetBadgeAlpha(1);
    float step = 0;
    while (step < comboCooldown) {
        // Alpha drops by 0.05 per step whatever the cooldown is, so a cooldown of 0.5 hides the
        // badge when it is about half faded.
        SetBadgeAlpha(1 - step);
        if (newScoreAdding)
            break;
        co_await Engine::WaitSeconds(kBadgeStep);
        step += kBadgeStep;
    }
    if (Engine::GameObject* badge = comboHitGameobject.get())
        badge->SetActive(false);
}

}  // namespace Quorvale::Game
