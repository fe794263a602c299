#pragma once
// The wanted stars on the HUD. The display only ever rises: a falling wanted level leaves
// the stars lit. The newest star pulses when it lights up.
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Game {

class PoliceController;

class PoliceStars : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<PoliceController> controller;
    std::vector<Engine::Ref<Engine::GameObject>> stars;  // the icons, first to last
    int starCount = -1;                                  // -1 before the first update

    void Start() override;
    void OnDisable() override;
    void ChangeGUI();

    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 1.0f;
    static constexpr int kPulseLoops = 3;

private:
    void Pulse(Engine::Transform* star);
    Engine::Ref<PoliceController> subscribed_;
    bool warnedTooMany_ = false;
};

}  // namespace Quorvale::Game
