/*
 * Simulates one emitter's particles on the CPU. Play, Stop and Emit only change emission state;
 * particles are born in Simulate, which ages and moves the live ones, drops the expired, then
 * calls Spawn for queued bursts and for the steady rate. AppendInstances turns the survivors into
 * what the renderer draws.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {

// A zero state would make xorshift return zero forever, so seed 0 is replaced.
ParticleEmitter::ParticleEmitter(ParticleSettings settings, std::uint32_t seed)
    : rng_(seed ? seed : 0x9E3779B9u) {
    SetSettings(settings);
}

// The order matters: burst is clamped against the already clamped maxParticles, and lifetimeMax
// against lifetimeMin. The 0.01 floor keeps the age / lifetime division away from zero. Lowering
// maxParticles drops the newest particles, which sit at the end.
void ParticleEmitter::SetSettings(const ParticleSettings& settings) {
    settings_ = settings;
    auto& s = settings_;
    s.maxParticles = std::clamp(s.maxParticles, 0, 10000);
    s.burst = std::clamp(s.burst, 0, s.maxParticles);
    s.rate = std::max(0.0f, s.rate);
    s.duration = std::max(0.0f, s.duration);
    s.lifetimeMin = std::max(0.01f, s.lifetimeMin);
    s.lifetimeMax = std::max(s.lifetimeMin, s.lifetimeMax);
    s.speedMax = std::max(s.speedMin, s.speedMax);
    if (static_cast<int>(particles_.size()) > s.maxParticles)
        particles_.resize(static_cast<std::size_t>(s.maxParticles));
}

float ParticleEmitter::Random01() {
    // xorshift32: small, fast and reproducible across platforms.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result reaches 0 but stays below
    // 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEmitter::Play() {
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    // Replaces any count still queued by Emit. Live particles are kept, and the burst appears at
    // the next Simulate.
    pendingBurst_ = settings_.burst;
}

void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    pendingBurst_ = 0;
    if (clear)
        particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    pendingBurst_ += std::max(0, count);
}

void ParticleEmitter::Spawn(const Matrix4& xf) {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles)
        return;
    // Thins particles evenly: at density 0.25 the debt reaches 1 on every fourth call, and only
    // that call creates one. A full emitter returns earlier and leaves the debt alone.
    densityDebt_ += density_;
    if (densityDebt_ < 1.0f)
        return;
    densityDebt_ -= 1.0f;
    const auto& s = settings_;
    Particle p;
    // Direction inside a cone around the emitter's axis.
    Vector3 axis = Normalized(Vector3(xf * Vector4(s.direction, 0)));
    if (SqrMagnitude(axis) < 0.5f)
        axis = {0, 1, 0};
    const float spread = Mathf::Clamp(s.spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap; an
    // even angle would crowd them around the axis.
    const float cosT = 1.0f - Random01() * (1.0f - std::cos(spread));
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = Random01() * 2.0f * Mathf::PI;
    // The cross product vanishes when both vectors are parallel, so a nearly vertical axis is
    // crossed with x instead of y.
    const Vector3 t1 = Normalized(std::fabs(axis.y) < 0.9f ? glm::cross(axis, Vector3(0, 1, 0))
                                                           : glm::cross(axis, Vector3(1, 0, 0)));
    const Vector3 t2 = glm::cross(axis, t1);
    const Vector3 dir = axis * cosT + (t1 * std::cos(phi) + t2 * std::sin(phi)) * sinT;
    // Start inside a sphere (rejection-free: random direction times cube-root radius).
    const Vector3 offset =
        Normalized(Vector3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f)) *
        (s.emitRadius * std::cbrt(Random01()));
    p.position = Vector3(xf * Vector4(0, 0, 0, 1)) + offset;
    p.velocity = dir * (s.speedMin + (s.speedMax - s.speedMin) * Random01());
    p.lifetime = s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Random01();
    p.rotation = Random01() * 2.0f * Mathf::PI;
    p.spin = s.rotationSpeed * (Random01() < 0.5f ? -1.0f : 1.0f);
    particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt, const Matrix4& xf) {
    // Written as a negation so that NaN also becomes 0. A zero step still releases queued bursts.
    if (!(dt > 0) || !std::isfinite(dt))
        dt = 0;
    dt = std::min(dt, 0.25f);  // a long hitch must not explode the simulation
    const auto& s = settings_;
    // Age and move the live ones.
    const float dragFactor = std::max(0.0f, 1.0f - s.drag * dt);
    // Drag 5 with a 0.25 s step would give a factor of -0.25; the floor at 0 stops the particle
    // instead of reversing it.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + s.gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Done before spawning, so expired particles free room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Emit new ones.
    for (; pendingBurst_ > 0; --pendingBurst_)
        Spawn(xf);
    if (emitting_) {
        // A one-shot cycle emits only for the time it has left: at 0.9 of 1 second, a 0.25 s step
        // emits for 0.1 s.
        const float emitTime = s.loop ? dt : std::max(0.0f, std::min(dt, s.duration - cycleTime_));
        // Fractions carry over: rate 20 at 0.016 s adds 0.32 a step, so the fourth step spawns one
        // and keeps 0.28.
        emitDebt_ += s.rate * emitTime;
        while (emitDebt_ >= 1.0f) {
            emitDebt_ -= 1.0f;
            Spawn(xf);
        }
        cycleTime_ += dt;
        if (cycleTime_ >= s.duration) {
            if (s.loop) {
                // Keeps the overshoot, so 1.05 of a 1 second cycle continues at 0.05. The test
                // avoids fmod by zero, which gives NaN.
                cycleTime_ = s.duration > 0 ? std::fmod(cycleTime_, s.duration) : 0.0f;
                for (int i = 0; i < s.burst; ++i)
                    Spawn(xf);
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleEmitter::AppendInstances(std::vector<ParticleInstance>& out) const {
    const auto& s = settings_;
    const Vector4 c0 = ToVec4(s.colorStart), c1 = ToVec4(s.colorEnd);
    for (const auto& p : particles_) {
        const float t = Mathf::Clamp01(p.age / p.lifetime);
        ParticleInstance inst;
        inst.position = p.position;
        inst.size = s.sizeStart + (s.sizeEnd - s.sizeStart) * t;
        inst.color = c0 + (c1 - c0) * t;
        inst.rotation = p.rotation;
        inst.softness = s.softness;
        inst.shape = s.shape == ParticleShape::Spark ? 1.0f : 0.0f;
        // Appends without clearing `out`, and leaves out particles that would not be visible.
        if (inst.size > 0 && inst.color.a > 0.001f)
            out.push_back(inst);
    }
}

}  // namespace Engine::Render
