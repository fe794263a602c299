#pragma once
// Reads the virtual input into the character's control values every frame: the two axes
// (zeroed while the game is stopped) and one-frame attack, fly and jump requests taken from
// the buttons that went down in this frame.
//
// The character acts on a request in the physics steps of the following frame. Frames run
// faster than physics steps (60 against 50 a second, more on fast screens), so that frame
// may have no step at all; a request is then kept for one more frame, and so on, until a
// physics step has run with it, and only then cleared. No press is lost that way. While the
// game is stopped no step runs and a request lasts its one frame, as it always did.
#include <string>

#include "engine/core/Engine.h"
#include "game/Game/Player/IControlable.h"
#include "game/Game/Player/PlayerActions.h"

namespace Quorvale::Game {

class PlayerInput : public Engine::Component {
public:
    static constexpr const char* jumpStr = PlayerActions::kJump;
    static constexpr const char* attackStr = PlayerActions::kAttack;
    static constexpr const char* flyStr = PlayerActions::kFly;
    // At or below this time scale the game counts as stopped and the axes are not passed on.
    static constexpr float kStoppedTimeScale = 0.05f;

    std::string horizontalAxis = PlayerActions::kHorizontal;
    std::string verticalAxis = PlayerActions::kVertical;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    float LastHorizontal() const { return horizontal; }
    float LastVertical() const { return vertical; }

private:
    Engine::Ref<IControlable> controlableUnit;
    float horizontal = 0;
    float vertical = 0;
    // A physics step ran since the requests were last written.
    bool stepSinceWrite_ = true;
};

}  // namespace Quorvale::Game
