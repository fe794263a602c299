/*
 * Builds the officer's animator controller from clips keyed here and clips borrowed from the
 * people's controller. Speed moves it between Idle, Walk and Run, while the Attack, Hurt and Death
 * triggers can enter their states from any state. An attack runs from an aim clip into its shot
 * clip and then back to Run or Idle. RandAttack has to hold 0 to 3 when Attack is read, since both
 * conditions sit on the same transition. The finished controller is built once and shared as
 * const.
 */
#include "content/Police/OfficerAnimation.h"

#include "content/Police/PoliceModels.h"
#include "content/Population/PersonAnimation.h"
#include "content/Population/PersonRig.h"
#include "game/Game/Police/ShootEffect.h"

namespace Content::Police {
namespace {

using Engine::AnimationClip;
using Engine::AnimatorParameterType;
using Engine::ConditionMode;
using Clip = std::shared_ptr<AnimationClip>;
namespace R = Content::PersonRig;

Clip MakeClip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// Raises the right arm to point the pistol forward (arm pitch -90 points it ahead).
Clip Aim(const char* name, float length, float yaw) {
    auto c = MakeClip(name, length, false);
    c->AddEulerKey(R::kArmR, 0, {0, 0, 5});
    // These end poses of both arms and the torso are the first keys of Shot, so the short blend
    // from aim to shot has no jump to hide. Change them in both places.
    c->AddEulerKey(R::kArmR, length, {-88, yaw, 0});
    c->AddEulerKey(R::kArmL, 0, {0, 0, -5});
    c->AddEulerKey(R::kArmL, length, {-60, -30, 0});
    c->AddEulerKey(R::kTorso, length, {0, 10, 0});
    return c;
}

// The shot: the arm kicks up with the recoil and settles.
Clip Shot(const char* name, float yaw) {
    auto c = MakeClip(name, 0.45f, false);
    c->AddEulerKey(R::kArmR, 0, {-88, yaw, 0});
    // Pitch goes from -88 to -108 in 0.06 s, is nearly back at 0.2 s and ends where it began, so
    // another shot can follow from the same pose.
    c->AddEulerKey(R::kArmR, 0.06f, {-108, yaw, 0});
    c->AddEulerKey(R::kArmR, 0.2f, {-90, yaw, 0});
    c->AddEulerKey(R::kArmR, 0.45f, {-88, yaw, 0});
    c->AddEulerKey(R::kArmL, 0, {-60, -30, 0});
    c->AddEulerKey(R::kArmL, 0.45f, {-60, -30, 0});
    c->AddEulerKey(R::kTorso, 0, {0, 10, 0});
    c->AddEulerKey(R::kTorso, 0.06f, {-6, 10, 0});
    c->AddEulerKey(R::kTorso, 0.45f, {0, 10, 0});
    return c;
}

// The torso is thrown back 18 degrees within 0.1 s and takes the remaining 0.3 s to straighten,
// ending at zero for the blend into Idle.
Clip Hurt() {
    auto c = MakeClip("Hurt", 0.4f, false);
    c->AddEulerKey(R::kTorso, 0, {0, 0, 0});
    c->AddEulerKey(R::kTorso, 0.1f, {-18, 0, 6});
    c->AddEulerKey(R::kTorso, 0.4f, {0, 0, 0});
    c->AddEulerKey(R::kHead, 0.1f, {-20, 0, 0});
    c->AddEulerKey(R::kHead, 0.4f, {0, 0, 0});
    return c;
}

std::shared_ptr<Engine::AnimatorController> Build() {
    // Idle, gaits and the fall come from the people's controller of the same build.
    const auto person = Population::PersonAnimatorController(OfficerLook().build);
    auto c = std::make_shared<Engine::AnimatorController>("Officer");
    c->AddParameter("Speed", AnimatorParameterType::Float);
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    c->AddParameter("RandAttack", AnimatorParameterType::Int);
    c->AddParameter("Death", AnimatorParameterType::Trigger);
    c->AddParameter("Hurt", AnimatorParameterType::Trigger);
    // A state name the people's controller lacks gives a null clip; the check also keeps a
    // negative index from being cast to a huge one.
    auto clipOf = [&](const char* state) {
        const int i = person->FindState(state);
        return i >= 0 ? person->states()[static_cast<std::size_t>(i)].clip : nullptr;
    };
    const int idle = c->AddState("Idle", clipOf("Idle"));
    const int walk = c->AddState("Walk", clipOf("Walk"));
    const int run = c->AddState("Run", clipOf("Run"));
    const int death = c->AddState("Death", clipOf("Death"));
    const int hurt = c->AddState("Hurt", Hurt());
    c->SetDefaultState(idle);

    // Attacks 1 and 2 swing the arm 8 degrees to either side. Attacks 0 and 3 aim the same way and
    // differ only in the second shot.
    static constexpr float kYaw[4] = {0, 8, -8, 0};
    static constexpr const char* kAim[4] = {"Aim0", "Aim1", "Aim2", "Aim3"};
    static constexpr const char* kShot[4] = {"Shot0", "Shot1", "Shot2", "Shot3"};
    for (int i = 0; i < 4; ++i) {
        const int aim = c->AddState(kAim[i], Aim(kAim[i], kAimSeconds, kYaw[i]));
        const int shot = c->AddState(kShot[i], Shot(kShot[i], kYaw[i]));
        c->AddBehaviour<ShootEffect>(shot);
        // A RandAttack outside 0 to 3 matches none of the four transitions, so no aim starts.
        c->AddAnyStateTransition(aim)
            .When("Attack", ConditionMode::If)
            .When("RandAttack", ConditionMode::Equals, static_cast<float>(i))
            .Duration(0.08f);
        // Exit time is a fraction of the clip: 1.0 of the aim is kAimSeconds, which keeps that
        // constant true for the start of the shot.
        c->AddTransition(aim, shot).ExitTime(1.0f).Duration(0.02f);
        int last = shot;
        if (i == 3) {
            // A double tap: a second shot state right after the first.
            const int again = c->AddState("Shot3b", Shot("Shot3b", kYaw[i]));
            c->AddBehaviour<ShootEffect>(again);
            // Leaves at 0.7 of the 0.45 s clip, about 0.315 s in, when the arm has come down from
            // the kick. The second state carries its own ShootEffect.
            c->AddTransition(shot, again).ExitTime(0.7f).Duration(0.02f);
            last = again;
        }
        // Run is added ahead of Idle because the transition to Idle has the same exit time and no
        // other condition. A walking officer passes through Idle, where Speed picks Walk.
        c->AddTransition(last, run)
            .ExitTime(1.0f)
            .When("Speed", ConditionMode::Greater, Population::kRunAbove)
            .Duration(0.1f);
        c->AddTransition(last, idle).ExitTime(1.0f).Duration(0.15f);
    }
    // No transition starts from Death, so only the any-state triggers lead out of it.
    c->AddAnyStateTransition(death).When("Death", ConditionMode::If).Duration(0.1f);
    c->AddAnyStateTransition(hurt).When("Hurt", ConditionMode::If).Duration(0.05f);
    c->AddTransition(hurt, idle).ExitTime(1.0f).Duration(0.1f);
    // Added before Walk, since a speed above a higher run threshold would pass the walk test as
    // well.
    c->AddTransition(idle, run)
        .When("Speed", ConditionMode::Greater, Population::kRunAbove)
        .Duration(0.15f);
    c->AddTransition(idle, walk)
        .When("Speed", ConditionMode::Greater, Population::kWalkAbove)
        .Duration(0.15f);
    c->AddTransition(walk, run)
        .When("Speed", ConditionMode::Greater, Population::kRunAbove)
        .Duration(0.15f);
    // Up and down share one threshold. At exactly that speed neither Greater nor Less holds, so
    // the current gait stays. Run has no direct way to Idle and slows down through Walk.
    c->AddTransition(walk, idle)
        .When("Speed", ConditionMode::Less, Population::kWalkAbove)
        .Duration(0.2f);
    c->AddTransition(run, walk)
        .When("Speed", ConditionMode::Less, Population::kRunAbove)
        .Duration(0.15f);
    return c;
}

}  // namespace

std::shared_ptr<const Engine::AnimatorController> OfficerAnimatorController() {
    // Built on the first call; later calls return the same controller.
    static const std::shared_ptr<const Engine::AnimatorController> c = Build();
    return c;
}

}  // namespace Content::Police
