/*
 * Builds each look by value from a default ParticleSettings and overwrites only the fields that
 * matter to it, so a caller can change the result without affecting later calls. Fields left out
 * keep the struct's defaults. Each look ends on a colour with zero alpha, so particles fade away
 * instead of vanishing at full strength.
 */
#include "content/Common/ParticlePresets.h"

namespace Content::ParticlePresets {

using Engine::Color;
using Engine::Render::BlendMode;
using Engine::Render::ParticleSettings;
using Engine::Render::ParticleShape;

ParticleSettings Flames() {
    ParticleSettings s;
    s.rate = 40;
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.8f;
    s.speedMin = 1.0f;
    s.speedMax = 2.2f;
    s.spreadAngle = 15;
    s.emitRadius = 0.25f;
    s.sizeStart = 0.55f;
    s.sizeEnd = 0.1f;
    s.colorStart = Color(1.0f, 0.75f, 0.2f, 1.0f);
    s.colorEnd = Color(0.9f, 0.15f, 0.02f, 0.0f);
    s.blend = BlendMode::Additive;
    s.maxParticles = 128;
    return s;
}

// With no steady rate and no looping, the burst of 60 supplies the particles; maxParticles must
// stay at or above it, and 96 does.
ParticleSettings Explosion() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.loop = false;
    s.rate = 0;
    s.burst = 60;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.1f;
    s.speedMin = 3.0f;
    s.speedMax = 9.0f;
    s.spreadAngle = 180;
    s.emitRadius = 0.4f;
    s.gravity = {0, -4.0f, 0};
    s.drag = 2.5f;
    s.sizeStart = 1.2f;
    s.sizeEnd = 0.3f;
    s.colorStart = Color(1.0f, 0.85f, 0.35f, 1.0f);
    s.colorEnd = Color(0.6f, 0.1f, 0.02f, 0.0f);
    s.blend = BlendMode::Additive;
    s.maxParticles = 96;
    return s;
}

// Grey needs AlphaBlend: additive blending can only brighten what lies behind. The gravity is
// positive in y, the opposite of Explosion's, and the particles grow from 0.5 to 1.8 while they
// thin out.
ParticleSettings Smoke() {
    ParticleSettings s;
    s.rate = 12;
    s.lifetimeMin = 1.6f;
    s.lifetimeMax = 2.6f;
    s.speedMin = 0.6f;
    s.speedMax = 1.4f;
    s.spreadAngle = 20;
    s.emitRadius = 0.3f;
    s.gravity = {0, 0.3f, 0};
    s.drag = 0.5f;
    s.sizeStart = 0.5f;
    s.sizeEnd = 1.8f;
    s.colorStart = Color(0.35f, 0.35f, 0.35f, 0.55f);
    s.colorEnd = Color(0.55f, 0.55f, 0.55f, 0.0f);
    s.rotationSpeed = 0.8f;
    s.blend = BlendMode::AlphaBlend;
    s.maxParticles = 96;
    return s;
}

// Size also runs down to zero, so a glint shrinks as it fades.
ParticleSettings Sparkles() {
    ParticleSettings s;
    s.rate = 14;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.0f;
    s.speedMin = 0.2f;
    s.speedMax = 0.8f;
    s.spreadAngle = 180;
    s.emitRadius = 0.6f;
    s.sizeStart = 0.35f;
    s.sizeEnd = 0.0f;
    s.colorStart = Color(1.0f, 0.95f, 0.6f, 1.0f);
    s.colorEnd = Color(1.0f, 0.8f, 0.3f, 0.0f);
    s.rotationSpeed = 2.0f;
    s.blend = BlendMode::Additive;
    s.shape = ParticleShape::Spark;
    s.maxParticles = 64;
    return s;
}

}  // namespace Content::ParticlePresets
