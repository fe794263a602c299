#pragma once
// The tutorial level's eight steps: each shows an instruction in the message box, points at
// its control with a pulsing hint and waits for the player to do what it teaches.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Engine::UI {
class Button;
}

namespace Quorvale::Game {

class GameMessage;

class Tutorial : public Engine::Component {
public:
    enum class Waiting { Nothing, Move, Attack, Jump, NextStep, Score, Done };

    // Designer-set.
    Engine::Ref<GameMessage> message;
    std::string moveJoystickStr, moveJoystickStrShort;
    std::string attackStr, attackStrShort;
    std::string jumpStr, jumpStrShort;
    std::string lifeStr, lifeStrShort;
    std::string moneyStr, moneyStrShort;
    std::string upgradeStr, upgradeStrShort;
    std::string mapStr, mapStrShort;
    std::string scoreStr, scoreStrShort;
    std::vector<Engine::Ref<Engine::GameObject>> setActiveGestures;  // one per step
    Engine::Ref<Engine::Transform> joystickDragGesture;
    Engine::Ref<Engine::UI::Button> nextStepButton;

    static constexpr int kStepCount = 8;
    static constexpr float kDistanceToCover = 25;
    static constexpr int kScoreToEarn = 150;

    virtual Engine::Routine StartTutorial();
    Engine::Routine StartTutorial(float delay);
    // Shows the hint of step stepNum (1-based) and hides the others; a step outside
    // 1..setActiveGestures.size() hides them all.
    void SetActiveAndInactiveElements(int stepNum, bool disableAfterTween);

    // What the running step waits for (the bot reads it to play along).
    Waiting WaitingFor() const { return waiting; }
    int Step() const { return step; }
    float JoystickDistanceCovered() const { return joystickDistanceCovered; }

private:
    void ShowStep(int n, const std::string& key, const std::string& shortKey);
    Engine::Routine Explain(int n, const std::string& key, const std::string& shortKey);

    bool clicked = false;
    int curScore = 0;
    float joystickDistanceCovered = 0;
    float joystickDistanceToCover = 0;
    Engine::Vector3 joyLastPos{0};
    Waiting waiting = Waiting::Nothing;
    int step = 0;
};

}  // namespace Quorvale::Game
