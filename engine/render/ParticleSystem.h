#pragma once
// Particle effect on a scene object: emits at the object's position along its up axis (or
// the settings' direction), simulated on game time so pauses freeze it. Plays when enabled
// if playOnAwake is set, so pooled effects restart each time they are taken from the pool.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Particles.h"

namespace Engine::Render {

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleSettings& settings) : settings_(settings) {}
    ~ParticleSystem() override;

    bool playOnAwake = true;
    bool useUnscaledTime = false;
    std::uint32_t seed = 0;  // 0: derived from the object, so copies differ

    const ParticleSettings& settings() const { return settings_; }
    void SetSettings(const ParticleSettings& s);

    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    bool isPlaying() const;
    bool IsAlive() const;
    int particleCount() const;
    const ParticleEmitter* emitter() const { return emitter_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ParticleEmitter& Emitter();
    ParticleSettings settings_;
    std::unique_ptr<ParticleEmitter> emitter_;
    int slot_ = -1;
};

}  // namespace Engine::Render
