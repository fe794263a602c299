#pragma once
// Turns the score reports of a level run into its total: each report is multiplied by the
// combo count, which grows while reports follow each other within comboCooldown. Shows the
// total with a short green flash and a combo badge that fades out.
#include "engine/core/Engine.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Quorvale::Game {

class GameState;

class GUIComboCounter : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UI::Text> totalScores;
    Engine::Ref<Engine::UI::Text> comboTextStatic;
    float comboCooldown = 1.0f;
    Engine::Ref<Engine::UI::Text> comboText;
    Engine::Ref<Engine::GameObject> comboHitGameobject;
    Engine::Ref<Engine::UI::Image> comboHitImage;

    float lastTimeBotDied = 0;
    int comboCount = 0;
    bool newScoreAdding = false;
    Engine::Color totalScoresStartColor = Engine::Color::White();

    int ComboCount() const { return comboCount; }
    // The largest combo count of this run (for the run summary).
    int HighestCombo() const { return highestCombo_; }

    void Start() override;
    void OnDestroy() override;

    void ChangeComboCounter(int scores);
    void ChangeScores();
    Engine::Routine FadeInComboInfo();

    static constexpr float kBadgeStep = 0.05f;

private:
    void SetBadgeAlpha(float alpha);

    Engine::Ref<GameState> hub_;
    Engine::RoutineId badge_;
    int highestCombo_ = 0;
};

}  // namespace Quorvale::Game
