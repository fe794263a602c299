/*
 * Writes the keyframes of a person's movements in code and joins the clips into one state machine.
 * Keys address body parts by their path below the root, so the clips fit the hierarchy that
 * BuildPerson creates, and renaming a part there breaks them. Clips that move the hips need the
 * sizes of the body, which is why a controller belongs to one build. PersonAnimatorController
 * makes it on the first request and hands out the same shared object afterwards.
 */
#include "content/Population/PersonAnimation.h"

#include <map>
#include <string>

#include "engine/animation/Animator.h"

namespace Content::Population {
namespace {

using Engine::AnimationClip;
using Engine::AnimatorParameterType;
using Engine::ConditionMode;
using Engine::Vector3;
using Clip = std::shared_ptr<AnimationClip>;
namespace R = PersonRig;

// One rotation key: the time in seconds, then pitch, yaw and roll in degrees. A negative pitch
// swings a hanging limb forward, while a positive one bends the torso forward.
struct Turn {
    float t, x, y, z;
};
void Rotations(AnimationClip& c, const char* part, std::initializer_list<Turn> keys) {
    for (const Turn& k : keys)
        c.AddEulerKey(part, k.t, {k.x, k.y, k.z});
}
struct Shift {
    float t, x, y, z;
};
// The keys are written as shifts from the rest position, but the clip stores positions, so the
// rest is added to each. Without it the hips would drop to the root on the ground.
void Offsets(AnimationClip& c, const char* part, const Vector3& rest,
             std::initializer_list<Shift> keys) {
    for (const Shift& k : keys)
        c.AddPositionKey(part, k.t, rest + Vector3(k.x, k.y, k.z));
}
Clip MakeClip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// The first and last keys of each part are equal, so the loop restarts without a jump. Left and
// right arms mirror each other through the sign of the roll.
Clip Idle(const R::Build& b) {
    auto c = MakeClip("Idle", 1.8f, true);
    Offsets(*c, R::kHips, b.HipsRest(), {{0, 0, 0, 0}, {0.9f, 0, -0.015f, 0}, {1.8f, 0, 0, 0}});
    Rotations(*c, R::kTorso, {{0, 0, -3, 0}, {0.9f, 0, 3, 0}, {1.8f, 0, -3, 0}});
    Rotations(*c, R::kArmL, {{0, 0, 0, -6}, {0.9f, 4, 0, -8}, {1.8f, 0, 0, -6}});
    Rotations(*c, R::kArmR, {{0, 0, 0, 6}, {0.9f, 4, 0, 8}, {1.8f, 0, 0, 6}});
    Rotations(*c, R::kHead, {{0, 0, 0, 0}, {0.6f, 0, 12, 0}, {1.2f, 0, -10, 0}, {1.8f, 0, 0, 0}});
    return c;
}

// A gait cycle: legs swing by `leg` degrees, arms against them by `arm`, the hips bob.
Clip Gait(const char* name, const R::Build& b, float length, float leg, float arm, float bob,
          float lean) {
    auto c = MakeClip(name, length, true);
    // The legs are furthest apart at 0, h and the end, and pass each other near q and h + q, where
    // the hips are highest. For the walk of 0.9 s that means a rise of 3 cm at 0.225 s and 0.675
    // s. Each arm has the opposite sign to the leg on its side.
    const float h = length / 2, q = length / 4;
    Rotations(*c, R::kLegL, {{0, -leg, 0, 0}, {h, leg, 0, 0}, {length, -leg, 0, 0}});
    Rotations(*c, R::kLegR, {{0, leg, 0, 0}, {h, -leg, 0, 0}, {length, leg, 0, 0}});
    Rotations(*c, R::kArmL, {{0, arm, 0, -5}, {h, -arm, 0, -5}, {length, arm, 0, -5}});
    Rotations(*c, R::kArmR, {{0, -arm, 0, 5}, {h, arm, 0, 5}, {length, -arm, 0, 5}});
    Offsets(*c, R::kHips, b.HipsRest(),
            {{0, 0, 0, 0}, {q, 0, bob, 0}, {h, 0, 0, 0}, {h + q, 0, bob, 0}, {length, 0, 0, 0}});
    Rotations(*c, R::kTorso, {{0, lean, -6, 0}, {h, lean, 6, 0}, {length, lean, -6, 0}});
    return c;
}

// Jab with the right fist.
Clip Jab() {
    // The arm draws back its roll until 0.15 s, is about level at 0.3 s (-95 degrees) and returns
    // to its starting pose by the end. The torso twists one way and then the other to carry the
    // blow.
    auto c = MakeClip("Strike0", 0.7f, false);
    Rotations(*c, R::kArmR,
              {{0, 0, 0, 5}, {0.15f, -40, 0, 20}, {0.3f, -95, 0, 5}, {0.7f, 0, 0, 5}});
    Rotations(*c, R::kArmL, {{0, -30, 0, -10}, {0.7f, -30, 0, -10}});
    Rotations(*c, R::kTorso, {{0, 0, 0, 0}, {0.15f, 0, 15, 0}, {0.3f, 8, -20, 0}, {0.7f, 0, 0, 0}});
    return c;
}

// Wide hook with the left fist.
Clip Hook() {
    // The roll of -70 lifts the arm out to the side; it then sweeps in while the torso turns from
    // -30 to 30 degrees.
    auto c = MakeClip("Strike1", 0.8f, false);
    Rotations(*c, R::kArmL,
              {{0, 0, 0, -5}, {0.2f, -60, 0, -70}, {0.38f, -85, 0, -10}, {0.8f, 0, 0, -5}});
    Rotations(*c, R::kTorso, {{0, 0, 0, 0}, {0.2f, 0, -30, 0}, {0.38f, 5, 30, 0}, {0.8f, 0, 0, 0}});
    Rotations(*c, R::kArmR, {{0, -25, 0, 10}, {0.8f, -25, 0, 10}});
    return c;
}

// Front kick with the right leg.
Clip Kick() {
    // The torso leans back 14 degrees at the moment the leg is highest, as a counterweight.
    auto c = MakeClip("Strike2", 0.8f, false);
    Rotations(*c, R::kLegR, {{0, 0, 0, 0}, {0.2f, -40, 0, 0}, {0.35f, -85, 0, 0}, {0.8f, 0, 0, 0}});
    Rotations(*c, R::kTorso, {{0, 0, 0, 0}, {0.35f, -14, 0, 0}, {0.8f, 0, 0, 0}});
    Rotations(*c, R::kArmL, {{0, 0, 0, -5}, {0.35f, 20, 0, -40}, {0.8f, 0, 0, -5}});
    Rotations(*c, R::kArmR, {{0, 0, 0, 5}, {0.35f, 20, 0, 40}, {0.8f, 0, 0, 5}});
    return c;
}

// Both fists raised over the head and brought down.
Clip Smash(const R::Build& b) {
    // Needs the build because the hips rise 3 cm with the raised arms and sink 8 cm with the blow.
    auto c = MakeClip("Strike3", 0.9f, false);
    for (const char* arm : {R::kArmL, R::kArmR})
        Rotations(*c, arm, {{0, 0, 0, 0}, {0.3f, -170, 0, 0}, {0.45f, -60, 0, 0}, {0.9f, 0, 0, 0}});
    Rotations(*c, R::kTorso, {{0, 0, 0, 0}, {0.3f, -10, 0, 0}, {0.45f, 22, 0, 0}, {0.9f, 0, 0, 0}});
    Offsets(*c, R::kHips, b.HipsRest(),
            {{0, 0, 0, 0}, {0.3f, 0, 0.03f, 0}, {0.45f, 0, -0.08f, 0}, {0.9f, 0, 0, 0}});
    return c;
}

// Falls on the back and lies still.
Clip Death(const R::Build& b) {
    auto c = MakeClip("Death", 1.2f, false);
    // Lowers the hips until the back touches the ground. For the slim build this is 0.12 - 0.82 =
    // -0.70, which leaves the hips 0.12 m up, half the torso's depth.
    const float down = b.torsoDepth * 0.5f - b.legLength;
    Rotations(*c, R::kHips,
              {{0, 0, 0, 0}, {0.25f, -15, 0, 0}, {0.75f, -88, 0, 0}, {1.2f, -90, 0, 0}});
    Offsets(*c, R::kHips, b.HipsRest(),
            {{0, 0, 0, 0},
             {0.25f, 0, down * 0.2f, -0.1f},
             {0.75f, 0, down, -0.3f},
             {1.2f, 0, down, -0.3f}});
    Rotations(*c, R::kArmL, {{0, 0, 0, 0}, {0.75f, -40, 0, -60}, {1.2f, -20, 0, -80}});
    Rotations(*c, R::kArmR, {{0, 0, 0, 0}, {0.75f, -40, 0, 60}, {1.2f, -20, 0, 80}});
    Rotations(*c, R::kLegL, {{0, 0, 0, 0}, {0.75f, 10, 0, -8}, {1.2f, 0, 0, -10}});
    Rotations(*c, R::kLegR, {{0, 0, 0, 0}, {0.75f, -20, 0, 8}, {1.2f, 0, 0, 10}});
    Rotations(*c, R::kHead, {{0, 0, 0, 0}, {1.2f, 10, 25, 0}});
    return c;
}

std::shared_ptr<Engine::AnimatorController> Build(const R::Build& b) {
    auto c = std::make_shared<Engine::AnimatorController>("Person");
    c->AddParameter("Speed", AnimatorParameterType::Float);
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    c->AddParameter("RandAttack", AnimatorParameterType::Int);
    c->AddParameter("Death", AnimatorParameterType::Trigger);

    const int idle = c->AddState("Idle", Idle(b));
    const int walk = c->AddState("Walk", Gait("Walk", b, 0.9f, 26, 22, 0.03f, 2));
    const int run = c->AddState("Run", Gait("Run", b, 0.55f, 45, 48, 0.06f, 12));
    // The position in this array is the value of "RandAttack" that picks the strike, so reordering
    // it changes which blow a number means.
    const int strikes[4] = {c->AddState("Strike0", Jab()), c->AddState("Strike1", Hook()),
                            c->AddState("Strike2", Kick()), c->AddState("Strike3", Smash(b))};
    const int death = c->AddState("Death", Death(b));
    c->SetDefaultState(idle);

    // No transition is added from the death state itself, so a change of "Speed" cannot get the
    // person up again.
    c->AddAnyStateTransition(death).When("Death", ConditionMode::If).Duration(0.1f);
    for (int i = 0; i < 4; ++i)
        c->AddAnyStateTransition(strikes[i])
            .When("Attack", ConditionMode::If)
            .When("RandAttack", ConditionMode::Equals, static_cast<float>(i))
            .Duration(0.08f);
    // A speed of 5 passes both idle tests, so the run is listed before the walk. At exactly a
    // threshold neither Greater nor Less holds, and the current state stays.
    c->AddTransition(idle, run).When("Speed", ConditionMode::Greater, kRunAbove).Duration(0.15f);
    c->AddTransition(idle, walk).When("Speed", ConditionMode::Greater, kWalkAbove).Duration(0.15f);
    c->AddTransition(walk, run).When("Speed", ConditionMode::Greater, kRunAbove).Duration(0.15f);
    c->AddTransition(walk, idle).When("Speed", ConditionMode::Less, kWalkAbove).Duration(0.2f);
    c->AddTransition(run, walk).When("Speed", ConditionMode::Less, kRunAbove).Duration(0.15f);
    // A strike plays to its end before either exit applies. The exit to idle has no condition, so
    // it comes after the run; a walker passes through idle on the way back to walking.
    for (int s : strikes) {
        c->AddTransition(s, run)
            .ExitTime(1.0f)
            .When("Speed", ConditionMode::Greater, kRunAbove)
            .Duration(0.1f);
        c->AddTransition(s, idle).ExitTime(1.0f).Duration(0.15f);
    }
    return c;
}

}  // namespace

// The key is the address, not the sizes: equal builds at two addresses get two controllers. The
// build must therefore stay in place for as long as the cache is used, and a temporary must not be
// passed.
std::shared_ptr<const Engine::AnimatorController> PersonAnimatorController(const R::Build& build) {
    static std::map<const R::Build*, std::shared_ptr<const Engine::AnimatorController>> cache;
    auto it = cache.find(&build);
    if (it == cache.end())
        it = cache.emplace(&build, Build(build)).first;
    return it->second;
}

// For the slim build, 1.72 m tall, the sphere sits at 0.86 m with a radius of 2.58 m.
void CullPersonPose(Engine::Animator& animator, float height) {
    animator.culling.mode = Engine::AnimatorCullingMode::CullUpdateTransforms;
    animator.culling.center = {0, height / 2, 0};
    animator.culling.radius = 1.5f * height;
    animator.culling.farDistance = 30;
    animator.culling.farInterval = 3;
}

}  // namespace Content::Population
