/*
 * Shows the run's state and reports its events back to the hub: an earned amount becomes score,
 * and the pig's death and the end of the countdown are passed on. Score changes arrive as events,
 * while the texts and the death are polled each frame.
 */
#include "content/Levels/LevelHudStandIn.h"

#include "engine/ui/Text.h"
#include "game/Data/Levels/Level.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/GameTime.h"
#include "game/Game/Player/Character.h"

namespace Content::Levels {

void LevelHudStandIn::Start() {
    if (hub) {
        hub->ScoresChanged.Subscribe(this, &LevelHudStandIn::OnScoresChanged);
        subscribed = true;
    }
}

void LevelHudStandIn::OnDisable() {
    if (subscribed && hub)
        hub->ScoresChanged.Unsubscribe(this, &LevelHudStandIn::OnScoresChanged);
    subscribed = false;
}

void LevelHudStandIn::OnScoresChanged(int amount) {
    if (hub)
        hub->SetScores(hub->Scores() + amount);
}

void LevelHudStandIn::Update() {
    if (!hub)
        return;
    if (objectiveText) {
        Quorvale::Data::Levels::Level* level = hub->CurrentLevel();
        objectiveText->SetText(level ? level->GetLevelInfo() : std::string());
    }
    if (scoreText)
        scoreText->SetText(std::to_string(hub->Scores()));
    if (pig && pig->IsDead() && !deathReported) {
        // Set once and not cleared, so CharDied goes out a single time however long the pig stays
        // dead.
        deathReported = true;
        hub->CharDied();
    }
}

Engine::Routine LevelHudStandIn::CountDown(float time) {
    float left = time;
    // A time of 2.5 shows 2.5, 1.5 and 0.5, then 0 after three full waits. Zero or less reports
    // TimeIsUp at once.
    while (left > 0) {
        if (timerText)
            timerText->SetText(Quorvale::Game::GameTime(left).ToString());
        co_await Engine::WaitSeconds(1);
        left -= 1;
    }
    if (timerText)
        timerText->SetText(Quorvale::Game::GameTime(0.0f).ToString());
    if (hub)
        hub->TimeIsUp();
}

}  // namespace Content::Levels
