#pragma once
// The light bar of a police car: a red and a blue light that trade range back and forth (one
// grows while the other fades, swapping every `lightMaxRange` seconds), and the siren, which
// fades in while the lights are on and stops with them.
#include "engine/core/Engine.h"

namespace Engine {
class AudioSource;
namespace Render {
class Light;
}
}  // namespace Engine

namespace Quorvale::Game {

class PoliceLights : public Engine::Component {
public:
    static constexpr float TIME_STEP = 0.05f;
    static constexpr float kSirenFadeSeconds = 0.6f;

    void OnEnable() override;
    void OnDisable() override;

    float CurrentRange() const { return currentRange; }
    bool RedFirstGrow() const { return redFirstGrow; }

    // Designer-set.
    Engine::Ref<Engine::AudioSource> policeSiren;
    Engine::Ref<Engine::Render::Light> blue;
    Engine::Ref<Engine::Render::Light> red;
    float lightMaxRange = 2;
    // The siren's full volume, reached kSirenFadeSeconds after the lights come on.
    float sirenVolume = 1;

private:
    Engine::Routine SwapOrder();
    Engine::Routine SwapLights();
    void ApplyRanges();

    float currentRange = 0;
    bool redFirstGrow = true;
};

}  // namespace Quorvale::Game
