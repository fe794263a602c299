/*
 * Two endless routines share currentRange and redFirstGrow: SwapLights adds to the range every
 * 0.05 s and applies it, while SwapOrder flips which light grows and restarts the range at zero.
 * Disabling stops both, so OnEnable sets the shared state before starting them again.
 */
#include "game/Game/Police/PoliceLights.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"

namespace Quorvale::Game {

void PoliceLights::OnEnable() {
    // A car handed out again starts a fresh period: carrying the last range over would let
    // it grow past the maximum (and the other light below zero) before the first swap.
    currentRange = 0;
    redFirstGrow = true;
    if (Engine::Render::Light* b = blue.get())
        b->range = std::max(lightMaxRange, 0.0f);
    if (Engine::Render::Light* r = red.get())
        r->range = 0;
    StartCoroutine(SwapOrder());
    StartCoroutine(SwapLights());
    if (Engine::AudioSource* siren = policeSiren.get()) {
        siren->loop = true;
        siren->volume = 0;
        siren->Play();
    }
}

void PoliceLights::OnDisable() {
    StopAllCoroutines();
    if (Engine::AudioSource* siren = policeSiren.get())
        siren->Stop();
}

Engine::Routine PoliceLights::SwapOrder() {
    redFirstGrow = true;
    for (;;) {
        co_await Engine::WaitSeconds(lightMaxRange);
        // Flipping and zeroing together avoids a jump: with a maximum of 2, red has grown to 2,
        // and after the swap it fades from 2 - 0 = 2.
        redFirstGrow = !redFirstGrow;
        currentRange = 0;
    }
}

Engine::Routine PoliceLights::SwapLights() {
    for (;;) {
        co_await Engine::WaitSeconds(TIME_STEP);
        currentRange += TIME_STEP;
        ApplyRanges();
        if (Engine::AudioSource* siren = policeSiren.get())
            siren->volume =
                std::min(sirenVolume, siren->volume + sirenVolume * TIME_STEP / kSirenFadeSeconds);
    }
}

void PoliceLights::ApplyRanges() {
    const float maxRange = std::max(lightMaxRange, 0.0f);
    // Keeping maxRange at zero or above keeps the limits of std::clamp in order. With a maximum of
    // 2, a late swap that lets currentRange reach 2.05 still gives 2 and 0.
    const float grow = std::clamp(currentRange, 0.0f, maxRange);
    const float fade = maxRange - grow;
    Engine::Render::Light* r = red.get();
    Engine::Render::Light* b = blue.get();
    if (r)
        r->range = redFirstGrow ? grow : fade;
    if (b)
        b->range = redFirstGrow ? fade : grow;
}

}  // namespace Quorvale::Game
