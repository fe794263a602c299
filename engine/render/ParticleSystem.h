#pragma once
// A particle effect on a scene object: a ParticleEmitter stepped on game time after the
// frame's updates, emitting from the object's transform. (Small component added for the
// player's jetpack flames; drawing goes through the renderer's particle path.)
#include "engine/core/Component.h"
#include "engine/render/Particles.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    Render::ParticleSettings settings;
    bool playOnEnable = false;

    void Play();
    void Stop(bool clear = false);
    bool isPlaying() const { return emitter_.IsEmitting(); }
    bool isAlive() const { return emitter_.IsAlive(); }
    Render::ParticleEmitter& emitter() { return emitter_; }
    const Render::ParticleEmitter& emitter() const { return emitter_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Render::ParticleEmitter emitter_;
    bool applied_ = false;
};

}  // namespace Engine
