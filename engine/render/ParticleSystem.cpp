/*
 * Connects a scene component's life cycle to a ParticleEmitter that it creates on first need.
 * Enabling registers the component and may start play, Update steps the emitter with the object's
 * transform, and disabling unregisters it and clears its particles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Quality.h"

namespace Engine::Render {

ParticleSystem::~ParticleSystem() {
    ComponentRegistry<ParticleSystem>::Remove(slot_);
}

ParticleEmitter& ParticleSystem::Emitter() {
    if (!emitter_) {
        // The seed is read only when the emitter is created, so later changes to it have no
        // effect. The odd multiplier maps different 32-bit ids to different seeds.
        const auto s = seed ? seed : static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u;
        emitter_ = std::make_unique<ParticleEmitter>(settings_, s);
    }
    return *emitter_;
}

void ParticleSystem::SetSettings(const ParticleSettings& s) {
    // Kept as given; the emitter clamps its own copy, so the two can differ.
    settings_ = s;
    if (emitter_)
        emitter_->SetSettings(s);
}

void ParticleSystem::Awake() {
    Emitter();
}

void ParticleSystem::OnEnable() {
    ComponentRegistry<ParticleSystem>::Add(this, slot_);
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    ComponentRegistry<ParticleSystem>::Remove(slot_);
    Emitter().Stop(true);
}

void ParticleSystem::Play() {
    // The emitter's own Play keeps live particles, so a restart clears them first.
    Emitter().Stop(true);
    Emitter().Play();
}
void ParticleSystem::Stop(bool clear) {
    Emitter().Stop(clear);
}
void ParticleSystem::Emit(int count) {
    Emitter().Emit(count);
}
bool ParticleSystem::isPlaying() const {
    return emitter_ && emitter_->IsEmitting();
}
bool ParticleSystem::IsAlive() const {
    return emitter_ && emitter_->IsAlive();
}
int ParticleSystem::particleCount() const {
    return emitter_ ? static_cast<int>(emitter_->Particles().size()) : 0;
}

void ParticleSystem::Update() {
    ParticleEmitter& e = Emitter();
    e.SetDensity(GetQualitySettings(CurrentQuality()).particleDensity);
    e.Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime(),
               transform()->localToWorldMatrix());
}

}  // namespace Engine::Render
