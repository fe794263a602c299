// Particle emitters: bursts, rates, lifetimes, caps, loop/stop behaviour, determinism and
// robustness against bad time steps.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Particles.h"
#include "tests/render/ParticleLooks.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

// Runs fixed steps until their sum reaches seconds. The 1e-6 slack keeps a sum that rounding left
// a hair short from costing one more step; seconds of 0 makes no step, and dt must be above 0 or
// the loop cannot end.
void Step(ParticleEmitter& e, float seconds, float dt = 1.0f / 60.0f,
          const Matrix4& xf = Matrix4(1)) {
    // Time is the sum of the steps, as the runtime counts it.
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
    for (float t = 0; t < seconds - 1e-6f; t += dt)
        e.Simulate(dt, xf);
}

}  // namespace

TEST(RenderParticles, BurstEmitsOnceAndNonLoopingSystemsDieOut) {
    ParticleEmitter e(RenderTest::Burst(), 7);
    EXPECT_FALSE(e.IsAlive());
    e.Play();
    e.Simulate(1.0f / 60.0f, Matrix4(1));
    // The whole burst has to appear within a single step, so the count is exact here.
    EXPECT_EQ(e.Particles().size(), 60u);
    Step(e, 0.3f);
    EXPECT_FALSE(e.IsEmitting());
    EXPECT_LE(e.Particles().size(), 60u);
    // Emission has ended by now, so waiting out the longest lifetime plus a margin outlasts even
    // the last particle emitted.
    Step(e, e.Settings().lifetimeMax + 0.1f);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsAlive());
}

TEST(RenderParticles, RateIsHonouredAndCappedByMaxParticles) {
    ParticleSettings s;
    s.rate = 50;
    s.lifetimeMin = s.lifetimeMax = 10;  // nothing dies during the test
    s.maxParticles = 1000;
    ParticleEmitter e(s);
    e.Play();
    Step(e, 1.0f);
    // At 50 per second a 1/60 s step is worth about 0.83 of a particle, so fractions have to carry
    // over between steps: 60 steps of 0.83 make 50, while rounding each step would give 0 or 60.
    EXPECT_NEAR(static_cast<double>(e.Particles().size()), 50.0, 1.0);
    s.maxParticles = 20;
    ParticleEmitter capped(s);
    capped.Play();
    // Two seconds at rate 50 ask for 100 particles, and with a lifetime of 10 none make room by
    // dying, so the count has to stop at 20.
    Step(capped, 2.0f);
    EXPECT_EQ(capped.Particles().size(), 20u);
}

TEST(RenderParticles, DensityThinsEmissionForLowerQuality) {
    ParticleSettings s;
    s.rate = 100;
    s.lifetimeMin = s.lifetimeMax = 10;
    s.maxParticles = 1000;
    ParticleEmitter e(s);
    e.SetDensity(0.5f);
    e.Play();
    Step(e, 1.0f);
    // Half density turns 100 per second into about 50 over the one second simulated.
    EXPECT_NEAR(static_cast<double>(e.Particles().size()), 50.0, 2.0);
}

TEST(RenderParticles, ParticlesMoveWithinSpreadAndFadeOverLife) {
    ParticleSettings s = RenderTest::Fire();
    s.spreadAngle = 10;
    // With no emit radius, the x offsets checked below come from movement alone.
    s.emitRadius = 0;
    ParticleEmitter e(s, 3);
    e.Play();
    const Matrix4 at = glm::translate(Matrix4(1), Vector3(5, 0, 0));
    Step(e, 0.5f, 1.0f / 60.0f, at);
    ASSERT_FALSE(e.Particles().empty());
    for (const auto& p : e.Particles()) {
        const Vector3 d = Normalized(p.velocity);
        // For a unit vector, y is the cosine of its angle to straight up, so this allows 11
        // degrees: the spread of 10 plus one of slack.
        EXPECT_GT(d.y, std::cos(11.0f * Mathf::Deg2Rad));
        EXPECT_GE(p.position.y, 0.0f);
        EXPECT_NEAR(p.position.x, 5.0f, 2.0f);
    }
    std::vector<ParticleInstance> inst;
    e.AppendInstances(inst);
    ASSERT_FALSE(inst.empty());
    // Older particles are smaller and more transparent (flames shrink and fade).
    const auto oldest =
        std::max_element(e.Particles().begin(), e.Particles().end(),
                         [](auto& a, auto& b) { return a.age / a.lifetime < b.age / b.lifetime; });
    const float t = oldest->age / oldest->lifetime;
    // Makes sure the size bounds below are tried on a particle well into its life, not just on
    // fresh ones.
    EXPECT_GT(t, 0.3f);
    for (const auto& i : inst) {
        EXPECT_LE(i.size, s.sizeStart + 1e-5f);
        EXPECT_GE(i.size, s.sizeEnd - 1e-5f);
    }
}

TEST(RenderParticles, SameSeedSameParticles) {
    ParticleEmitter a(RenderTest::Plume(), 42), b(RenderTest::Plume(), 42),
        c(RenderTest::Plume(), 43);
    for (auto* e : {&a, &b, &c}) {
        e->Play();
        Step(*e, 1.0f);
    }
    // Equal sizes are asserted first because the loop indexes both lists by a's size.
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (std::size_t i = 0; i < a.Particles().size(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_NE(a.Particles().front().position, c.Particles().front().position);
}

TEST(RenderParticles, StopClearAndBadTimeStepsAreSafe) {
    ParticleEmitter e(RenderTest::Glints());
    e.Play();
    Step(e, 0.5f);
    ASSERT_FALSE(e.Particles().empty());
    // The same emitter takes all four steps in turn, so a value spoiled by one would still show
    // after the next.
    for (float dt : {std::nanf(""), -1.0f, std::numeric_limits<float>::infinity(), 1e9f}) {
        e.Simulate(dt, Matrix4(1));
        for (const auto& p : e.Particles())
            EXPECT_TRUE(IsFinite(p.position));
    }
    e.Stop();
    EXPECT_FALSE(e.IsEmitting());
    // A plain Stop ends emission but may leave living particles to run out; Stop(true) below has
    // to drop them at once.
    EXPECT_TRUE(e.IsAlive() || e.Particles().empty());
    e.Stop(true);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsAlive());
    // Nonsense settings are clamped rather than trusted.
    ParticleSettings bad;
    bad.maxParticles = -5;
    // The large burst asks for particles, so the empty list at the end is not merely for want of
    // emission.
    bad.burst = 1000;
    bad.lifetimeMin = -1;
    ParticleEmitter b(bad);
    b.Play();
    b.Simulate(0.1f, Matrix4(1));
    EXPECT_TRUE(b.Particles().empty());
}
