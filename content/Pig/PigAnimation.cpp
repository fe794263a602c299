/*
 * Defines the pig's keyframed clips and wires them into one state machine. Each clip function
 * fills tracks for named rig parts through Rotations and Offsets, and Build turns the clips into
 * states, then links them with transitions that test parameters. Since transitions refer to the
 * indices returned by AddState, states have to be added first. PigAnimatorController runs Build
 * once and hands the same constant controller to every caller.
 */
#include "content/Pig/PigAnimation.h"

#include "content/Pig/PigRig.h"

namespace Content {
namespace {

using Engine::AnimationClip;
using Engine::AnimatorParameterType;
using Engine::ConditionMode;
using Engine::Vector3;
using Clip = std::shared_ptr<AnimationClip>;
namespace R = PigRig;

// In each clip below, every track has its last key exactly at the clip's length. Keep the two
// together when retiming, because transitions with an exit time wait for the end of the clip.
Clip MakeClip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// Rotation keys of one part: (time, pitch, yaw, roll) in degrees.
struct Turn {
    float t, x, y, z;
};
// No rest pose is added here, unlike in Offsets, so a key of zeros means an unrotated part.
void Rotations(AnimationClip& c, const char* part, std::initializer_list<Turn> keys) {
    for (const Turn& k : keys)
        c.AddEulerKey(part, k.t, {k.x, k.y, k.z});
}
// Position keys as offsets from the part's rest position.
struct Shift {
    float t, x, y, z;
};
// Position keys replace the part's local position, so the rest position is added to each one.
// Without it a zero offset would pull the body down to the root's origin.
void Offsets(AnimationClip& c, const char* part, const Vector3& rest,
             std::initializer_list<Shift> keys) {
    for (const Shift& k : keys)
        c.AddPositionKey(part, k.t, rest + Vector3(k.x, k.y, k.z));
}

Clip Idle() {
    auto c = MakeClip("Idle", 1.6f, true);
    // First and last keys are equal, here and in the other looping clips, so the loop restarts
    // without a jump.
    Offsets(*c, R::kBody, R::kBodyRest, {{0, 0, 0, 0}, {0.8f, 0, -0.02f, 0}, {1.6f, 0, 0, 0}});
    Rotations(*c, R::kHead, {{0, 0, 0, 0}, {0.8f, 4, 0, 0}, {1.6f, 0, 0, 0}});
    Rotations(*c, R::kTail, {{0, 0, -12, 0}, {0.8f, 0, 12, 0}, {1.6f, 0, -12, 0}});
    return c;
}

Clip IdleLook() {
    auto c = MakeClip("IdleLook", 2.0f, false);
    // The two equal keys at 0.5 and 0.9 hold the glance to one side before the head sweeps 70
    // degrees across to the other.
    Rotations(
        *c, R::kHead,
        {{0, 0, 0, 0}, {0.5f, -5, 35, 0}, {0.9f, -5, 35, 0}, {1.4f, -5, -35, 0}, {2.0f, 0, 0, 0}});
    Rotations(*c, R::kTail, {{0, 0, 0, 0}, {1.0f, 20, 0, 0}, {2.0f, 0, 0, 0}});
    return c;
}

Clip IdleEars() {
    auto c = MakeClip("IdleEars", 1.2f, false);
    // The ears are mirror images, so the same outward flick needs opposite roll signs: 35 here and
    // -35 for the other ear.
    Rotations(*c, R::kEarL,
              {{0, 0, 0, 0}, {0.3f, 0, 0, 35}, {0.6f, 0, 0, 0}, {0.9f, 0, 0, 35}, {1.2f, 0, 0, 0}});
    Rotations(
        *c, R::kEarR,
        {{0, 0, 0, 0}, {0.3f, 0, 0, -35}, {0.6f, 0, 0, 0}, {0.9f, 0, 0, -35}, {1.2f, 0, 0, 0}});
    Rotations(
        *c, R::kTail,
        {{0, 0, -25, 0}, {0.3f, 0, 25, 0}, {0.6f, 0, -25, 0}, {0.9f, 0, 25, 0}, {1.2f, 0, -25, 0}});
    return c;
}

Clip Run() {
    auto c = MakeClip("Run", 0.5f, true);
    const float s = 38;
    // Legs move in diagonal pairs, as in a trot: front left with back right, and front right with
    // back left half a cycle later. Changing one leg's keys means changing its partner's too.
    Rotations(*c, R::kLegFL, {{0, s, 0, 0}, {0.25f, -s, 0, 0}, {0.5f, s, 0, 0}});
    Rotations(*c, R::kLegBR, {{0, s, 0, 0}, {0.25f, -s, 0, 0}, {0.5f, s, 0, 0}});
    Rotations(*c, R::kLegFR, {{0, -s, 0, 0}, {0.25f, s, 0, 0}, {0.5f, -s, 0, 0}});
    Rotations(*c, R::kLegBL, {{0, -s, 0, 0}, {0.25f, s, 0, 0}, {0.5f, -s, 0, 0}});
    // The body rises twice per stride, at 0.125 and 0.375, midway between the leg extremes when
    // the legs pass under it. It is lowest when they are spread furthest.
    Offsets(*c, R::kBody, R::kBodyRest,
            {{0, 0, 0, 0},
             {0.125f, 0, 0.06f, 0},
             {0.25f, 0, 0, 0},
             {0.375f, 0, 0.06f, 0},
             {0.5f, 0, 0, 0}});
    Rotations(*c, R::kBody, {{0, 4, 0, 0}, {0.25f, 4, 0, 0}, {0.5f, 4, 0, 0}});
    Rotations(
        *c, R::kHead,
        {{0, -4, 0, 0}, {0.125f, 2, 0, 0}, {0.25f, -4, 0, 0}, {0.375f, 2, 0, 0}, {0.5f, -4, 0, 0}});
    // Two equal keys hold the ears swept back for the whole clip.
    Rotations(*c, R::kEarL, {{0, -30, 0, 10}, {0.5f, -30, 0, 10}});
    Rotations(*c, R::kEarR, {{0, -30, 0, -10}, {0.5f, -30, 0, -10}});
    Rotations(*c, R::kTail, {{0, -35, 0, 0}, {0.25f, -45, 0, 0}, {0.5f, -35, 0, 0}});
    return c;
}

// Headbutt: lean back, then drive the snout forward.
Clip AttackHeadbutt() {
    auto c = MakeClip("Attack0", 0.5f, false);
    Rotations(*c, R::kBody, {{0, 0, 0, 0}, {0.15f, -12, 0, 0}, {0.28f, 14, 0, 0}, {0.5f, 0, 0, 0}});
    // The head hangs from the body, so their pitches add up: at 0.28 the body's 14 and the head's
    // 28 tip the snout 42 degrees, just as the body is furthest forward.
    Rotations(*c, R::kHead, {{0, 0, 0, 0}, {0.15f, -18, 0, 0}, {0.28f, 28, 0, 0}, {0.5f, 0, 0, 0}});
    Offsets(*c, R::kBody, R::kBodyRest,
            {{0, 0, 0, 0}, {0.15f, 0, 0, -0.08f}, {0.28f, 0, 0, 0.22f}, {0.5f, 0, 0, 0}});
    return c;
}

// Swipe: the body winds up to the left and swings through to the right.
Clip AttackSwipe() {
    auto c = MakeClip("Attack1", 0.5f, false);
    Rotations(*c, R::kBody, {{0, 0, 0, 0}, {0.15f, 0, -30, 0}, {0.3f, 0, 35, 0}, {0.5f, 0, 0, 0}});
    Rotations(*c, R::kLegFL,
              {{0, 0, 0, 0}, {0.15f, -55, 0, 0}, {0.3f, -20, 0, 0}, {0.5f, 0, 0, 0}});
    // The head turns with the body and adds to its yaw, reaching 35 + 20 = 55 degrees at 0.3.
    Rotations(*c, R::kHead, {{0, 0, 0, 0}, {0.15f, 0, -15, 0}, {0.3f, 0, 20, 0}, {0.5f, 0, 0, 0}});
    return c;
}

// Stomp: rear up on the hind legs and slam the front down.
Clip AttackStomp() {
    auto c = MakeClip("Attack2", 0.5f, false);
    // Lift, rearing and raised legs all peak at 0.2, and everything comes down by 0.3, so the slam
    // takes only a tenth of a second. The body drops below its rest height there to give the
    // impact weight.
    Offsets(*c, R::kBody, R::kBodyRest,
            {{0, 0, 0, 0}, {0.2f, 0, 0.2f, 0}, {0.3f, 0, -0.08f, 0.05f}, {0.5f, 0, 0, 0}});
    Rotations(*c, R::kBody, {{0, 0, 0, 0}, {0.2f, -22, 0, 0}, {0.3f, 6, 0, 0}, {0.5f, 0, 0, 0}});
    Rotations(*c, R::kLegFL, {{0, 0, 0, 0}, {0.2f, -50, 0, 0}, {0.3f, 10, 0, 0}, {0.5f, 0, 0, 0}});
    Rotations(*c, R::kLegFR, {{0, 0, 0, 0}, {0.2f, -50, 0, 0}, {0.3f, 10, 0, 0}, {0.5f, 0, 0, 0}});
    return c;
}

// Unlike the attacks, this clip does not return to rest: it ends stretched out, with legs at 45
// degrees and body at -10, close to where InAir begins, so the blend between them is small.
Clip Jump() {
    auto c = MakeClip("Jump", 0.3f, false);
    Offsets(*c, R::kBody, R::kBodyRest, {{0, 0, 0, 0}, {0.1f, 0, -0.1f, 0}, {0.3f, 0, 0.06f, 0}});
    Rotations(*c, R::kBody, {{0, 0, 0, 0}, {0.1f, 6, 0, 0}, {0.3f, -10, 0, 0}});
    for (const char* leg : {R::kLegFL, R::kLegFR})
        Rotations(*c, leg, {{0, 0, 0, 0}, {0.1f, 20, 0, 0}, {0.3f, -45, 0, 0}});
    for (const char* leg : {R::kLegBL, R::kLegBR})
        Rotations(*c, leg, {{0, 0, 0, 0}, {0.1f, -20, 0, 0}, {0.3f, 45, 0, 0}});
    return c;
}

Clip InAir() {
    auto c = MakeClip("InAir", 0.6f, true);
    Rotations(*c, R::kBody, {{0, -6, 0, 0}, {0.3f, -3, 0, 0}, {0.6f, -6, 0, 0}});
    for (const char* leg : {R::kLegFL, R::kLegFR})
        Rotations(*c, leg, {{0, -50, 0, 0}, {0.3f, -35, 0, 0}, {0.6f, -50, 0, 0}});
    for (const char* leg : {R::kLegBL, R::kLegBR})
        Rotations(*c, leg, {{0, 50, 0, 0}, {0.3f, 35, 0, 0}, {0.6f, 50, 0, 0}});
    Rotations(*c, R::kEarL, {{0, -50, 0, 15}, {0.6f, -50, 0, 15}});
    Rotations(*c, R::kEarR, {{0, -50, 0, -15}, {0.6f, -50, 0, -15}});
    Rotations(*c, R::kTail, {{0, -60, 0, 0}, {0.6f, -60, 0, 0}});
    return c;
}

Clip Hit() {
    auto c = MakeClip("Hit", 0.4f, false);
    // The recoil takes 0.08 seconds and the recovery the remaining 0.32, which makes the blow read
    // as sudden.
    Rotations(*c, R::kBody, {{0, 0, 0, 0}, {0.08f, -18, 0, 6}, {0.4f, 0, 0, 0}});
    Rotations(*c, R::kHead,
              {{0, 0, 0, 0}, {0.08f, -10, 15, 0}, {0.2f, 0, -12, 0}, {0.4f, 0, 0, 0}});
    return c;
}

Clip Death() {
    auto c = MakeClip("Death", 1.0f, false);
    // The roll reaches 88 degrees at 0.6 and creeps to 90, so the body topples quickly and then
    // settles. The clip ends in this lying pose.
    Rotations(*c, R::kBody,
              {{0, 0, 0, 0}, {0.25f, -15, 0, 10}, {0.6f, 0, 0, 88}, {1.0f, 0, 0, 90}});
    // The body is lowered as it rolls; turned on its side at full rest height it would hang in the
    // air.
    Offsets(*c, R::kBody, R::kBodyRest, {{0, 0, 0, 0}, {0.6f, 0, -0.22f, 0}, {1.0f, 0, -0.24f, 0}});
    for (const char* leg : {R::kLegFL, R::kLegFR, R::kLegBL, R::kLegBR})
        Rotations(*c, leg, {{0, 0, 0, 0}, {0.6f, 0, 0, 0}, {1.0f, 0, 0, -20}});
    Rotations(*c, R::kHead, {{0, 0, 0, 0}, {0.6f, 15, 0, 0}, {1.0f, 20, 0, 0}});
    return c;
}

std::shared_ptr<Engine::AnimatorController> Build() {
    auto c = std::make_shared<Engine::AnimatorController>("Pig");
    // One number serves two choices: 0 to 2 select an attack and 3 or 4 an idle variant.
    c->AddParameter("Rnd", AnimatorParameterType::Int);
    c->AddParameter("Speed", AnimatorParameterType::Float);
    c->AddParameter("Turn", AnimatorParameterType::Float);
    c->AddParameter("Dead", AnimatorParameterType::Bool);
    c->AddParameter("Attacking", AnimatorParameterType::Bool);
    c->AddParameter("Running", AnimatorParameterType::Bool);
    c->AddParameter("Jumping", AnimatorParameterType::Bool);
    c->AddParameter("Death", AnimatorParameterType::Bool);
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    c->AddParameter("GetHit", AnimatorParameterType::Trigger);
    c->AddParameter("Run", AnimatorParameterType::Trigger);
    c->AddParameter("Jump", AnimatorParameterType::Trigger);

    const int idle = c->AddState("Idle", Idle());
    const int look = c->AddState("IdleLook", IdleLook());
    const int ears = c->AddState("IdleEars", IdleEars());
    const int run = c->AddState("Run", Run());
    // A state's place in this array is the "Rnd" value that selects it, so reordering the entries
    // changes which attack a number plays.
    const int attacks[3] = {c->AddState("Attack0", AttackHeadbutt()),
                            c->AddState("Attack1", AttackSwipe()),
                            c->AddState("Attack2", AttackStomp())};
    const int jump = c->AddState("Jump", Jump());
    const int inAir = c->AddState("InAir", InAir());
    const int hit = c->AddState("Hit", Hit());
    const int death = c->AddState("Death", Death());
    c->SetDefaultState(idle);

    // One-shots from anywhere, most important first.
    c->AddAnyStateTransition(death).When("Death", ConditionMode::If).Duration(0.1f);
    // ToSelf lets a new hit restart the flinch while the previous one is still playing.
    c->AddAnyStateTransition(hit).When("GetHit", ConditionMode::If).ToSelf(true).Duration(0.05f);
    // Both conditions must hold: with "Attack" set and "Rnd" at 1 the swipe plays. A value outside
    // 0 to 2 matches none of the three, so "Rnd" has to be chosen along with the trigger.
    for (int i = 0; i < 3; ++i)
        c->AddAnyStateTransition(attacks[i])
            .When("Attack", ConditionMode::If)
            .When("Rnd", ConditionMode::Equals, static_cast<float>(i))
            .Duration(0.05f);
    c->AddAnyStateTransition(jump).When("Jump", ConditionMode::If).Duration(0.05f);

    // Idle variants: at the end of an idle loop, "Rnd" 3 or 4 picks a variant.
    c->AddTransition(idle, look)
        .ExitTime(1.0f)
        .When("Rnd", ConditionMode::Equals, 3)
        .Duration(0.2f);
    c->AddTransition(idle, ears)
        .ExitTime(1.0f)
        .When("Rnd", ConditionMode::Equals, 4)
        .Duration(0.2f);
    // Neither link has an exit time, so the pig can break off an idle or a variant at once. The
    // second asks only for "Running", so running also starts when the "Run" trigger is not set.
    for (int from : {idle, look, ears}) {
        c->AddTransition(from, run)
            .When("Run", ConditionMode::If)
            .When("Running", ConditionMode::If)
            .Duration(0.1f);
        c->AddTransition(from, run).When("Running", ConditionMode::If).Duration(0.1f);
    }
    c->AddTransition(look, idle).ExitTime(1.0f).Duration(0.2f);
    c->AddTransition(ears, idle).ExitTime(1.0f).Duration(0.2f);
    c->AddTransition(run, idle).When("Running", ConditionMode::IfNot).Duration(0.15f);

    for (int a : attacks) {
        // The conditional link to run stands before the unconditional one to idle. Both become due
        // at the end of the clip, and idle would otherwise take the pig through a needless stop
        // while it is still running.
        c->AddTransition(a, run).ExitTime(1.0f).When("Running", ConditionMode::If).Duration(0.1f);
        c->AddTransition(a, idle).ExitTime(1.0f).Duration(0.15f);
    }
    c->AddTransition(jump, inAir).ExitTime(1.0f).Duration(0.1f);
    c->AddTransition(inAir, run).When("Running", ConditionMode::If).Duration(0.12f);
    // There is no exit time, so the in-air loop lasts as long as the fall does and ends when
    // "Jumping" is cleared.
    c->AddTransition(inAir, idle).When("Jumping", ConditionMode::IfNot).Duration(0.15f);
    // This can cut the 0.3 second jump short: a pig that is running before it ends goes straight
    // to run without passing through InAir.
    c->AddTransition(jump, run).When("Running", ConditionMode::If).Duration(0.12f);
    c->AddTransition(hit, run).ExitTime(1.0f).When("Running", ConditionMode::If).Duration(0.1f);
    c->AddTransition(hit, idle).ExitTime(1.0f).Duration(0.15f);
    return c;
}

}  // namespace

// The static is initialised on the first call. The controller is shared by all pigs and const, so
// nothing belonging to a single pig can be kept in it.
std::shared_ptr<const Engine::AnimatorController> PigAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = Build();
    return controller;
}

}  // namespace Content
