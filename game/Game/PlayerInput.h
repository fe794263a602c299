#pragma once
// Reads the virtual input into the character's control values every frame: the two axes
// (zeroed while the game is stopped) and one-frame attack, fly and jump requests taken from
// the buttons that went down in this frame.
#include <string>

#include "engine/core/Engine.h"
#include "game/Game/IControlable.h"

namespace Quorvale::Game {

class PlayerInput : public Engine::Component {
public:
    static constexpr const char* jumpStr = "Jump";
    static constexpr const char* attackStr = "Fire1";
    static constexpr const char* flyStr = "Flying";
    // At or below this time scale the game counts as stopped and the axes are not passed on.
    static constexpr float kStoppedTimeScale = 0.05f;

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    void Awake() override;
    void Update() override;

    float LastHorizontal() const { return horizontal; }
    float LastVertical() const { return vertical; }

private:
    Engine::Ref<IControlable> controlableUnit;
    float horizontal = 0;
    float vertical = 0;
};

}  // namespace Quorvale::Game
