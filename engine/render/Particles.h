#pragma once
// CPU particle emitters drawn as camera-facing soft sprites. Simulation is deterministic
// for a given seed, so tests and replays see the same particles.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace Engine::Render {

enum class ParticleShape { Soft, Spark };  // round soft blob, or a four-pointed glint

struct ParticleSettings {
    float duration = 1.0f;  // seconds of emission per cycle
    bool loop = true;
    float rate = 20.0f;  // particles per second while emitting
    int burst = 0;       // particles emitted at once when played
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 2.0f;
    Vector3 direction{0, 1, 0};  // emitter-local
    float spreadAngle = 25.0f;   // degrees around the direction
    float emitRadius = 0.1f;     // start positions within this sphere
    Vector3 gravity{0};          // world-space acceleration
    float drag = 0.0f;           // per second
    float sizeStart = 0.3f, sizeEnd = 0.1f;
    Color colorStart = Color::White();
    Color colorEnd = Color(1, 1, 1, 0);
    float rotationSpeed = 0.0f;  // radians per second, random sign
    BlendMode blend = BlendMode::Additive;
    ParticleShape shape = ParticleShape::Soft;
    float softness = 0.0f;  // 0 = full radial falloff, near 1 = hard disc
    int maxParticles = 256;
};

struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float rotation = 0;
    float spin = 0;
};

// What the renderer draws per particle.
struct ParticleInstance {
    Vector3 position{0};
    float size = 0;
    Vector4 color{1};
    float rotation = 0;
    float softness = 0;
    float shape = 0;
    float pad = 0;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleSettings settings = {}, std::uint32_t seed = 1);

    const ParticleSettings& Settings() const { return settings_; }
    void SetSettings(const ParticleSettings& settings);
    // Starts (or restarts) a cycle: emits the burst, then the rate for the duration.
    void Play();
    // Stops emitting; live particles finish unless clear is set.
    void Stop(bool clear = false);
    bool IsEmitting() const { return emitting_; }
    // Emitting or with live particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    void Emit(int count);
    // Steps the simulation; new particles start at the emitter transform.
    void Simulate(float dt, const Matrix4& emitterToWorld);
    // Fraction of new particles kept (the quality level's density).
    void SetDensity(float density) { density_ = Mathf::Clamp01(density); }

    const std::vector<Particle>& Particles() const { return particles_; }
    void AppendInstances(std::vector<ParticleInstance>& out) const;

private:
    float Random01();
    void Spawn(const Matrix4& emitterToWorld);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::uint32_t rng_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    float densityDebt_ = 0;
    float density_ = 1.0f;
    int pendingBurst_ = 0;
};

}  // namespace Engine::Render
