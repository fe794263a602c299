#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

void ParticleSystem::Play() {
    if (!applied_) {
        emitter_.SetSettings(settings);
        applied_ = true;
    }
    emitter_.Play();
}

void ParticleSystem::Stop(bool clear) {
    emitter_.Stop(clear);
}

void ParticleSystem::OnEnable() {
    emitter_.SetSettings(settings);
    applied_ = true;
    if (playOnEnable)
        emitter_.Play();
}

void ParticleSystem::OnDisable() {
    emitter_.Stop(true);
}

void ParticleSystem::LateUpdate() {
    if (!emitter_.IsAlive())
        return;
    emitter_.Simulate(Time::deltaTime(), transform()->localToWorldMatrix());
}

}  // namespace Engine
