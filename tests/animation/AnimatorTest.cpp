// The animation controller: clip sampling, parameters, transitions, blending, state hooks,
// root motion and the update modes, driven through the runtime's frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ViewRegistry.h"

using namespace Engine;

namespace {

// Builds small controllers and clips in code, steps them with Animator::Evaluate or Runtime::Tick,
// and reads the result back from transforms, state info, the captured log and recorded events.
// Clips move along straight lines at round speeds, so a position or scale doubles as a readout of
// the animator's clock. The Animator and culling tests hold a Runtime for their whole body and
// create their rigs after it. The culling tests also publish hand-made views to ViewRegistry and
// compare a culled rig with an unculled one at the same place.
constexpr float kEps = 1e-4f;

// Two keys give a constant speed of (to - from) / len, so the head's x tells the clip time:
// Slide("l", 0, 10, 10.0f, true) moves one unit per second. The track path has to match the
// hierarchy that MakeRig builds.
std::shared_ptr<AnimationClip> Slide(const std::string& name, float from, float to, float len,
                                     bool loop) {
    auto c = std::make_shared<AnimationClip>(name, len, loop);
    c->AddPositionKey("Body/Head", 0, {from, 0, 0}).AddPositionKey("Body/Head", len, {to, 0, 0});
    return c;
}

// Plain pointers to objects made through GameObject::Create; a Rig can be copied and does not
// delete what it points to.
struct Rig {
    GameObject* root;
    Transform* head;
    Animator* animator;
};

// The whole Body/Head hierarchy stands before the controller is set, so track paths can be
// resolved from the root no matter when the animator binds them. Callers pass their shared_ptr by
// copy, which lets several rigs run on one controller.
Rig MakeRig(std::shared_ptr<const AnimatorController> controller) {
    GameObject* root = GameObject::Create("Pig");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root->transform(), false);
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(body->transform(), false);
    auto* a = root->AddComponent<Animator>();
    a->SetController(std::move(controller));
    return {root, head->transform(), a};
}

// Every instance writes to the same static log, so the calls for different states and different
// animators end up in one sequence whose order can be compared.
class Recorder : public StateMachineBehaviour {
public:
    // The vector is created on first use and lives until the process ends, so a test that reads it
    // has to clear it first.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& i) override {
        Log().push_back("enter " + Name(i));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& i) override {
        Log().push_back("exit " + Name(i));
    }
    // Finds the name by asking IsName for each known candidate. A state missing from the list is
    // logged as "?", so extend the list when a recorded state gets a new name.
    static std::string Name(const AnimatorStateInfo& i) {
        for (const char* n : {"Idle", "Run", "Attack", "Hit"})
            if (i.IsName(n))
                return n;
        return "?";
    }
};

}  // namespace

TEST(AnimationClip, SamplesClampsAndWraps) {
    AnimationClip clip("c", 2.0f, false);
    clip.AddPositionKey("a", 0, {0, 0, 0}).AddPositionKey("a", 2, {4, 0, 0});
    // This key must be sorted between the other two. It splits the track into a slope of 1 up to t
    // = 1 and a slope of 3 after it.
    clip.AddPositionKey("a", 1, {1, 0, 0});  // inserted out of order
    clip.AddEulerKey("a", 0, {0, 0, 0}).AddEulerKey("a", 2, {0, 90, 0});
    const auto* pos = clip.FindTrack("a", AnimatedProperty::LocalPosition);
    ASSERT_NE(pos, nullptr);
    EXPECT_NEAR(pos->SampleVector(0.5f).x, 0.5f, kEps);
    // Halfway between the keys at 1 and 2: 1 + (4 - 1) * 0.5 = 2.5. Without the middle key the
    // value would be 3.
    EXPECT_NEAR(pos->SampleVector(1.5f).x, 2.5f, kEps);
    // Times outside the keys hold the nearest end value and do not extrapolate.
    EXPECT_NEAR(pos->SampleVector(-1).x, 0.0f, kEps);
    EXPECT_NEAR(pos->SampleVector(9).x, 4.0f, kEps);
    const auto* rot = clip.FindTrack("a", AnimatedProperty::LocalRotation);
    const Vector3 f = rot->SampleRotation(1.0f) * Vec3::forward;
    EXPECT_NEAR(f.x, std::sin(45 * Mathf::Deg2Rad), 1e-3f);  // halfway of 90 degrees

    // A clip that does not loop clamps to its length of 2.
    EXPECT_NEAR(clip.WrapTime(3.5f), 2.0f, kEps);
    clip.SetLoop(true);
    // A looping clip wraps: 3.5 - 2 = 1.5, and a negative time counts back from the end, -0.5 + 2
    // = 1.5.
    EXPECT_NEAR(clip.WrapTime(3.5f), 1.5f, kEps);
    EXPECT_NEAR(clip.WrapTime(-0.5f), 1.5f, kEps);

    LogCapture log;
    // A key with a NaN time could not be ordered among the others, so it is refused with a log
    // line and the track keeps its three keys.
    clip.AddPositionKey("a", std::nanf(""), {1, 1, 1});
    EXPECT_TRUE(log.Contains("non-finite"));
    EXPECT_EQ(pos->keys.size(), 3u);
}

TEST(Animator, ParametersByNameAndIdWithUnknownAndWrongKindIgnored) {
    Runtime rt;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Speed", AnimatorParameterType::Float, 0.5f);
    c->AddParameter("Rnd", AnimatorParameterType::Int);
    c->AddParameter("Running", AnimatorParameterType::Bool);
    c->AddParameter("Jump", AnimatorParameterType::Trigger);
    c->AddState("Idle", nullptr);
    Rig rig = MakeRig(c);
    Animator& a = *rig.animator;
    // The hash and the name address the same parameter; the checks below write through one and
    // read through the other.
    const int speed = Animator::StringToHash("Speed");
    EXPECT_FLOAT_EQ(a.GetFloat(speed), 0.5f);  // default from the controller
    a.SetFloat(speed, 0.75f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.75f);
    a.SetInteger("Rnd", 3);
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("Rnd")), 3);
    a.SetBool("Running", true);
    EXPECT_TRUE(a.GetBool("Running"));
    a.SetTrigger("Jump");
    // A pending trigger reads as true through GetBool, which lets tests see whether it has been
    // consumed.
    EXPECT_TRUE(a.GetBool("Jump"));
    a.ResetTrigger("Jump");
    EXPECT_FALSE(a.GetBool("Jump"));

    // Capturing starts after the valid calls, so the messages counted below come from the four bad
    // ones.
    LogCapture log;
    a.SetFloat("Nope", 1);
    a.SetFloat("Nope", 2);
    a.SetFloat("Rnd", 9.0f);  // an int parameter
    a.SetFloat("Speed", std::nanf(""));
    EXPECT_EQ(log.Count("no parameter"), 1);  // once per id
    EXPECT_TRUE(log.Contains("is a int"));
    // The rejected writes leave the earlier values in place: the int is still 3 despite the float
    // 9, and Speed is still 0.75 despite the NaN.
    EXPECT_EQ(a.GetInteger("Rnd"), 3);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.75f);
}

// Runs one Idle to Run transition per table row and checks whether a single evaluation takes it.
// Greater and Less are strict: a value equal to the threshold 0.1 does not fire either of them.
TEST(Animator, ConditionModesDecideTransitions) {
    struct Case {
        ConditionMode mode;
        AnimatorParameterType type;
        float threshold;
        // Held as a float for every kind: cast to int for Int parameters, and any nonzero value
        // means true for Bool.
        float value;
        bool fires;
    };
    const Case cases[] = {
        {ConditionMode::Greater, AnimatorParameterType::Float, 0.1f, 0.1f, false},
        {ConditionMode::Greater, AnimatorParameterType::Float, 0.1f, 0.2f, true},
        {ConditionMode::Less, AnimatorParameterType::Float, 0.1f, 0.0f, true},
        {ConditionMode::Less, AnimatorParameterType::Float, 0.1f, 0.1f, false},
        {ConditionMode::Equals, AnimatorParameterType::Int, 2, 2, true},
        {ConditionMode::Equals, AnimatorParameterType::Int, 2, 3, false},
        {ConditionMode::NotEqual, AnimatorParameterType::Int, 2, 3, true},
        {ConditionMode::If, AnimatorParameterType::Bool, 0, 1, true},
        {ConditionMode::If, AnimatorParameterType::Bool, 0, 0, false},
        {ConditionMode::IfNot, AnimatorParameterType::Bool, 0, 0, true},
    };
    for (const Case& k : cases) {
        // Each row gets its own runtime, controller and rig, so no parameter or state carries over
        // from the row before.
        Runtime rt;
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("P", k.type);
        const int idle = c->AddState("Idle", nullptr);
        const int run = c->AddState("Run", nullptr);
        // With a duration of 0 the current state changes within the same Evaluate, so one step is
        // enough to see the outcome.
        c->AddTransition(idle, run).When("P", k.mode, k.threshold).Duration(0);
        Rig rig = MakeRig(c);
        if (k.type == AnimatorParameterType::Float)
            rig.animator->SetFloat("P", k.value);
        if (k.type == AnimatorParameterType::Int)
            rig.animator->SetInteger("P", int(k.value));
        if (k.type == AnimatorParameterType::Bool)
            rig.animator->SetBool("P", k.value != 0);
        rig.animator->Evaluate(0.01f);
        EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo().IsName("Run"), k.fires)
            << "mode " << int(k.mode) << " value " << k.value;
    }
}

// Two conditions guard the transition. The trigger must survive an evaluation in which only its
// own condition holds, and be cleared by the one in which both hold.
TEST(Animator, TriggerIsConsumedOnlyByTheTransitionThatFires) {
    Runtime rt;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    c->AddParameter("Ready", AnimatorParameterType::Bool);
    const int idle = c->AddState("Idle", nullptr);
    const int attack = c->AddState("Attack", Slide("a", 0, 1, 0.5f, false));
    c->AddTransition(idle, attack)
        .When("Attack", ConditionMode::If)
        .When("Ready", ConditionMode::If)
        .Duration(0);
    // Exit time is counted in clip lengths, so 1.0 means 0.5 s here. There is no condition, so the
    // time alone sends the state back.
    c->AddTransition(attack, idle).ExitTime(1.0f).Duration(0);
    Rig rig = MakeRig(c);
    Animator& a = *rig.animator;
    a.SetTrigger("Attack");
    a.Evaluate(0.1f);  // blocked by "Ready": the trigger waits
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(a.GetBool("Attack"));
    a.SetBool("Ready", true);
    // The transition fires in this step and Attack starts at time 0; the 0.1 s is not added to the
    // new state's clock.
    a.Evaluate(0.1f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Attack"));
    EXPECT_FALSE(a.GetBool("Attack"));
    // Exit time 1 of a 0.5 s clip: still attacking at 0.4 s, back to idle after 0.5 s.
    a.Evaluate(0.4f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Attack"));
    // 0.4 + 0.11 = 0.51 s, just past the 0.5 s clip. The margin keeps the check away from rounding
    // at the exact end.
    a.Evaluate(0.11f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST(Animator, BlendsPartsBetweenStatesOverTheTransition) {
    Runtime rt;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Running", AnimatorParameterType::Bool);
    auto still = std::make_shared<AnimationClip>("idle", 1.0f, true);
    // A single key holds its value for the whole clip, so the blend weight is the only thing that
    // changes the pose below.
    still->AddPositionKey("Body/Head", 0, {0, 0, 0});
    auto up = std::make_shared<AnimationClip>("run", 1.0f, true);
    up->AddPositionKey("Body/Head", 0, {2, 0, 0});
    // Scale is only animated by the run clip: idle keeps the rest scale of the part.
    up->AddScaleKey("Body/Head", 0, {3, 3, 3});
    const int idle = c->AddState("Idle", still);
    const int run = c->AddState("Run", up);
    c->AddTransition(idle, run).When("Running", ConditionMode::If).Duration(0.2f);
    Rig rig = MakeRig(c);
    // A zero step enters the default state and writes its pose without advancing the clock.
    rig.animator->Evaluate(0.0f);
    EXPECT_NEAR(rig.head->localPosition().x, 0.0f, kEps);
    rig.animator->SetBool("Running", true);
    rig.animator->Evaluate(0.05f);  // transition starts, weight 0
    EXPECT_TRUE(rig.animator->IsInTransition());
    // 0.1 s of a 0.2 s blend is weight 0.5: position goes from 0 toward 2 and reads 1, scale goes
    // from the rest value 1 toward 3 and reads 2.
    rig.animator->Evaluate(0.1f);  // halfway
    EXPECT_NEAR(rig.head->localPosition().x, 1.0f, kEps);
    EXPECT_NEAR(rig.head->localScale().x, 2.0f, kEps);
    // The blend time reaches 0.2 s, so the transition ends here and Run alone drives the head.
    rig.animator->Evaluate(0.1f);
    EXPECT_FALSE(rig.animator->IsInTransition());
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Run"));
    EXPECT_NEAR(rig.head->localPosition().x, 2.0f, kEps);
}

// Two rigs share one controller, but each must get its own behaviour instances. The new state's
// enter hook comes before the old state's exit hook, both for a timed blend and for an instant
// change.
TEST(Animator, StateHooksRunPerAnimatorInOrder) {
    Runtime rt;
    Recorder::Log().clear();
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Hit", AnimatorParameterType::Trigger);
    const int idle = c->AddState("Idle", nullptr);
    const int hit = c->AddState("Hit", Slide("h", 0, 1, 0.3f, false));
    c->AddBehaviour<Recorder>(idle);
    c->AddBehaviour<Recorder>(hit);
    c->AddAnyStateTransition(hit).When("Hit", ConditionMode::If).Duration(0.1f);
    c->AddTransition(hit, idle).ExitTime(1.0f).Duration(0);
    Rig one = MakeRig(c);
    Rig two = MakeRig(c);
    one.animator->Evaluate(0.0f);
    two.animator->Evaluate(0.0f);
    // Rig one is evaluated first, so index 0 is its entry and index 1 the other rig's. Swapping
    // the two calls above would keep the wrong one.
    Recorder::Log().erase(Recorder::Log().begin() + 1);  // the second rig's "enter Idle"
    one.animator->SetTrigger("Hit");
    one.animator->Evaluate(0.05f);  // enter Hit (blend starts)
    one.animator->Evaluate(0.1f);   // blend done: exit Idle
    // Hit has already run 0.1 s, so this brings it to 0.4 s, past its 0.3 s length, and the exit
    // transition fires.
    one.animator->Evaluate(0.3f);   // clip over: back to Idle at once
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"enter Idle", "enter Hit", "exit Idle",
                                                         "enter Idle", "exit Hit"}));
    ASSERT_NE(one.animator->GetBehaviour<Recorder>(), nullptr);
    EXPECT_NE(one.animator->GetBehaviour<Recorder>(), two.animator->GetBehaviour<Recorder>());
}

// Dead stays true, so the any-state condition still holds while Death itself is playing.
// Restarting on each evaluation would raise the entry count and pin the clip at its start.
TEST(Animator, AnyStateTransitionDoesNotRestartItsOwnStateUnlessAllowed) {
    Runtime rt;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Dead", AnimatorParameterType::Bool);
    c->AddState("Idle", nullptr);
    const int death = c->AddState("Death", Slide("d", 0, 1, 1.0f, false));
    c->AddAnyStateTransition(death).When("Dead", ConditionMode::If).Duration(0);
    Rig rig = MakeRig(c);
    int entered = 0;
    // Subscribed before the first evaluation so that entering the default state is counted too.
    rig.animator->stateEntered.Subscribe(&entered, [&entered](int) { ++entered; });
    rig.animator->SetBool("Dead", true);
    for (int i = 0; i < 5; ++i)
        rig.animator->Evaluate(0.1f);
    EXPECT_EQ(entered, 2);  // Idle, then Death once
    // The first of the five steps enters Death at 0; the other four add 0.1 s each, which is 0.4
    // of the 1 s clip.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-3f);
}

// Two rigs play the same clip at one unit per second, one on scaled and one on unscaled time, so
// their head positions show how much time each has received.
TEST(Animator, GameTimeStopsAtTimeScaleZeroRealTimeGoesOn) {
    Runtime rt;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", Slide("l", 0, 10, 10.0f, true));
    Rig game = MakeRig(c);
    Rig real = MakeRig(c);
    real.animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // A zero-length frame starts both animators at time 0, so the ticks that follow add up
    // exactly.
    rt.Tick(0.0f);
    for (int i = 0; i < 5; ++i)
        rt.Tick(0.1f);
    EXPECT_NEAR(game.head->localPosition().x, 0.5f, 1e-3f);
    Time::SetTimeScale(0);
    rt.Tick(0.25f);
    EXPECT_NEAR(game.head->localPosition().x, 0.5f, 1e-3f);
    // Five ticks of 0.1 s plus the 0.25 s frame that the scaled rig did not receive.
    EXPECT_NEAR(real.head->localPosition().x, 0.75f, 1e-3f);
    // The scaled rig needs running time again for the restart check at the end.
    Time::SetTimeScale(1);
    EXPECT_EQ(AnimationSystem::Get().count(), 2u);
    game.root->SetActive(false);
    rt.Tick(0.1f);
    // Deactivating the object takes its animator out of the system's count, so it is no longer
    // updated.
    EXPECT_EQ(AnimationSystem::Get().count(), 1u);
    // Re-enabled: back to the default state at its start.
    game.root->SetActive(true);
    rt.Tick(0.1f);
    // 0.1 and not 0.6: the clock was reset, and the first step after enabling already counts
    // toward the default state.
    EXPECT_NEAR(game.head->localPosition().x, 0.1f, 1e-3f);
}

// The walk clip carries the root 2 units along z per one-second loop. The same track is tried as
// accumulated motion, as a plain pose and as deltas handed to a handler.
TEST(Animator, RootMotionMovesTheObjectAlongItsFacing) {
    Runtime rt;
    auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
    walk->AddPositionKey("", 0, {0, 0, 0}).AddPositionKey("", 1, {0, 0, 2});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Walk", walk);
    Rig moved = MakeRig(c);
    // A yaw of 90 degrees turns the clip's local z into world x, so motion applied without the
    // object's rotation would show up in z.
    moved.root->transform()->SetRotation(Euler(0, 90, 0));  // facing +X
    moved.animator->SetApplyRootMotion(true);
    Rig posed = MakeRig(c);
    moved.animator->Evaluate(0);
    for (int i = 0; i < 15; ++i)
        moved.animator->Evaluate(0.1f);  // 1.5 s, past one loop
    // 1.5 s at 2 units per second is 3: a full loop of 2 plus half a loop of 1. The jump from the
    // last key back to the first must not be counted as motion.
    EXPECT_NEAR(moved.root->transform()->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(moved.root->transform()->position().z, 0.0f, 1e-3f);
    // Without root motion the root track is an ordinary pose.
    posed.animator->Evaluate(0);
    for (int i = 0; i < 15; ++i)
        posed.animator->Evaluate(0.1f);
    // Posed directly, the root follows the wrapped clip time: 0.5 s into the second loop is z = 1,
    // so the distance of the first loop is not kept.
    EXPECT_NEAR(posed.root->transform()->localPosition().z, 1.0f, 1e-3f);
    // A handler takes the deltas instead of the transform.
    Vector3 taken(0);
    moved.animator->onAnimatorMove = [&taken](Animator& a) { taken += a.deltaPosition(); };
    const Vector3 before = moved.root->transform()->position();
    moved.animator->Evaluate(0.25f);
    // 0.25 s at 2 units per second, already turned into the facing direction. With a handler set
    // the transform itself stays put.
    EXPECT_NEAR(taken.x, 0.5f, 1e-3f);
    EXPECT_EQ(moved.root->transform()->position(), before);
}

namespace {

// A view that draws the box |x|, |y|, |z| <= half around `eye`, as the renderer publishes.
PublishedView BoxView(Vector3 eye, float half) {
    PublishedView v;
    v.position = eye;
    // Each plane is a normal pointing inward plus an offset, and a point is inside where
    // dot(normal, p) + w >= 0. For an eye at x = 50 and half = 5 the first two give x >= 45 and x
    // <= 55.
    v.planes = {Vector4(1, 0, 0, half - eye.x), Vector4(-1, 0, 0, half + eye.x),
                Vector4(0, 1, 0, half - eye.y), Vector4(0, -1, 0, half + eye.y),
                Vector4(0, 0, 1, half - eye.z), Vector4(0, 0, -1, half + eye.z)};
    // Far beyond the distances used in these tests, so the planes alone decide unless a test
    // lowers a limit.
    v.farDistance = 1000;
    v.layerDistances.fill(1000);
    return v;
}

// Begins a new registry frame and adds the given views. They stay in force over the following
// ticks, so one call covers a whole loop of frames.
void ShowOnly(const std::vector<PublishedView>& views) {
    ViewRegistry& r = ViewRegistry::Get();
    r.BeginFrame();
    for (const auto& v : views)
        r.Add(v);
}

// One second of play moves the head by 1 and raises the root's x scale by 1, starting from 1. The
// root track uses scale so that a rig stays where SetPosition put it and its distance to the eye
// does not drift.
std::shared_ptr<AnimatorController> HeadAndRootSlide() {
    auto clip = std::make_shared<AnimationClip>("walk", 10.0f, true);
    clip->AddPositionKey("Body/Head", 0, {0, 0, 0}).AddPositionKey("Body/Head", 10, {10, 0, 0});
    clip->AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 10, {11, 1, 1});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    const int walk = c->AddState("Walk", clip);
    const int stand = c->AddState("Stand", nullptr);
    c->AddTransition(walk, stand).When("Go", ConditionMode::If).Duration(0);
    return c;
}

}  // namespace

// The second rig is never culled and serves as the reference for what the culled one should show
// once it is seen.
TEST(AnimatorCulling, OffScreenPartsWaitAndCatchUpWhenSeenWhileClockAndRootGoOn) {
    Runtime rt;
    Rig culled = MakeRig(HeadAndRootSlide());
    culled.animator->culling.mode = AnimatorCullingMode::CullUpdateTransforms;
    // Sight is tested with a sphere around the object; at x = 50 with radius 1 it ends well short
    // of the view's edge at x = 10.
    culled.animator->culling.radius = 1;
    Rig always = MakeRig(HeadAndRootSlide());
    culled.root->transform()->SetPosition({50, 0, 0});
    always.root->transform()->SetPosition({50, 0, 0});

    ShowOnly({BoxView({0, 0, 0}, 10)});  // the rigs stand 40 m outside it
    rt.Tick(0.0f);
    for (int i = 0; i < 10; ++i)
        rt.Tick(0.1f);
    EXPECT_NEAR(always.head->localPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(culled.head->localPosition().x, 0.0f);  // never posed while unseen
    // The zero tick and the ten that follow make 11 evaluations without a written pose.
    EXPECT_GE(culled.animator->evaluationsSincePose(), 11);
    // The clock, the root's own track (it moves the object) and the state machine go on.
    EXPECT_NEAR(culled.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-4f);
    // After 1 s the root scale is 1 + 1 = 2, although the head has not been posed.
    EXPECT_NEAR(culled.root->transform()->localScale().x, 2.0f, 1e-3f);

    // Seen again (a second view over the rigs): the pose of the current time at once.
    ShowOnly({BoxView({0, 0, 0}, 10), BoxView({50, 0, 0}, 5)});
    rt.Tick(0.1f);
    EXPECT_NEAR(always.head->localPosition().x, 1.1f, 1e-3f);
    // Exact equality holds because both clocks took the same steps; the culled rig samples the
    // current time and does not blend up from its old pose.
    EXPECT_EQ(culled.head->localPosition(), always.head->localPosition());
    EXPECT_EQ(culled.animator->evaluationsSincePose(), 0);

    // Transitions fire unseen too: both leave "Walk" on the same frame.
    ShowOnly({BoxView({0, 0, 0}, 10)});
    culled.animator->SetTrigger("Go");
    always.animator->SetTrigger("Go");
    rt.Tick(0.1f);
    EXPECT_TRUE(culled.animator->GetCurrentAnimatorStateInfo().IsName("Stand"));
    EXPECT_TRUE(always.animator->GetCurrentAnimatorStateInfo().IsName("Stand"));
}

// The twin keeps the default culling settings and poses on every frame. The far rig must match it
// whenever it writes a pose and may lag only in between.
TEST(AnimatorCulling, FarPosesAtTheReducedRateNearAndWithoutViewsEveryFrame) {
    Runtime rt;
    auto c = HeadAndRootSlide();
    Rig far = MakeRig(c);
    far.animator->culling.mode = AnimatorCullingMode::CullUpdateTransforms;
    far.animator->culling.farDistance = 30;
    // Beyond 30 units the pose is written on every third evaluation.
    far.animator->culling.farInterval = 3;
    far.root->transform()->SetPosition({0, 0, 40});
    Rig twin = MakeRig(c);
    twin.root->transform()->SetPosition({0, 0, 40});

    // Nothing published (no renderer): every evaluation writes the pose.
    rt.Tick(0.0f);
    for (int i = 0; i < 3; ++i) {
        rt.Tick(0.1f);
        EXPECT_EQ(far.head->localPosition(), twin.head->localPosition());
    }

    ShowOnly({BoxView({0, 0, 0}, 100)});  // seen, 40 m from the eye
    std::vector<int> written;
    for (int frame = 0; frame < 9; ++frame) {
        const Vector3 before = far.head->localPosition();
        rt.Tick(0.1f);
        // The clip moves the head on every frame, so an unchanged position means the pose was
        // skipped.
        if (far.head->localPosition() != before) {
            written.push_back(frame);
            EXPECT_EQ(far.head->localPosition(), twin.head->localPosition());
        }
    }
    // The last full-rate pose comes just before the loop, so frames 0 and 1 are skipped and frame
    // 2 is the third evaluation since then; the pattern repeats every three frames.
    EXPECT_EQ(written, (std::vector<int>{2, 5, 8}));
    // The clock did not slow down.
    EXPECT_EQ(far.animator->GetCurrentAnimatorStateInfo().normalizedTime,
              twin.animator->GetCurrentAnimatorStateInfo().normalizedTime);

    // Closer than the far distance: every frame again.
    far.root->transform()->SetPosition({0, 0, 20});
    // At 20 units the rig is within the far distance of 30, so the interval no longer applies.
    for (int frame = 0; frame < 3; ++frame) {
        rt.Tick(0.1f);
        EXPECT_EQ(far.head->localPosition(), twin.head->localPosition());
    }
}

// Checks the registry directly, without an animator: sight is the distance from the eye to the
// sphere's centre, or kUnseen when no view draws it.
TEST(AnimatorCulling, SightFollowsLayersDistancesAndMasks) {
    Runtime rt;
    ViewRegistry& r = ViewRegistry::Get();
    // Holds only while the registry is empty. With the box used below published, a point 500 units
    // away would be out of reach.
    EXPECT_EQ(r.SightDistance({500, 0, 0}, 1, 3), 0.0f);  // nothing published: seen
    PublishedView v = BoxView({0, 0, 0}, 100);
    v.layerDistances[3] = 20;
    // Clears bit 5, so this view draws every layer but that one.
    v.cullingMask = ~(1u << 5);
    ShowOnly({v});
    struct Case {
        Vector3 at;
        // Extends the reach of the test but not the distance reported: a centre at z = 101 with
        // radius 2 touches the box of half size 100 and still reports 101.
        float radius;
        int layer;
        float sight;
    };
    const float unseen = ViewRegistry::kUnseen;
    for (const Case& k : std::vector<Case>{
             {{0, 0, 10}, 1, 0, 10},       // inside
             {{0, 0, 101}, 2, 0, 101},     // outside the box but the sphere reaches in
             {{0, 0, 103}, 2, 0, unseen},  // wholly outside
             {{0, 0, 15}, 1, 3, 15},       // within its layer's distance
             {{0, 0, 25}, 1, 3, unseen},   // past its layer's distance
             {{0, 0, 10}, 1, 5, unseen},   // a layer the camera does not draw
             {{0, 0, 10}, 1, -1, 10},      // no layer: the far distance only
         })
        EXPECT_EQ(r.SightDistance(k.at, k.radius, k.layer), k.sight)
            << k.at.z << " layer " << k.layer;
    // The nearest of two views counts.
    ShowOnly({v, BoxView({0, 0, 12}, 100)});
    // The eyes are at z = 0 and z = 12, so the point at 10 is 10 from one and 2 from the other.
    EXPECT_NEAR(r.SightDistance({0, 0, 10}, 1, 0), 2.0f, 1e-5f);
}

TEST(Animator, FaultyControllerDataIsLoggedAndNeverCrashes) {
    Runtime rt;
    // Opened before the controller is built, so messages from building it, from setting it on the
    // rig and from evaluating are all captured.
    LogCapture log;
    auto c = std::make_shared<AnimatorController>();
    const int idle = c->AddState("Idle", Slide("x", 0, 1, 1, true));
    // Two faults in one transition: only states 0 and 1 are ever added, and no parameter named
    // Ghost exists. Each must be reported.
    c->AddTransition(idle, 7).When("Ghost", ConditionMode::If);
    c->AddTransition(idle, idle);  // would fire every frame
    auto clip = std::make_shared<AnimationClip>("missing", 1.0f, true);
    clip->AddPositionKey("NoSuchPart", 0, {1, 1, 1});
    c->AddState("Other", clip);
    Rig rig = MakeRig(c);
    EXPECT_TRUE(log.Contains("missing state"));
    EXPECT_TRUE(log.Contains("unknown parameter 'Ghost'"));
    EXPECT_TRUE(log.Contains("never taken"));
    rig.animator->Evaluate(0.5f);
    // Idle is still playing, so the unknown part in Other's clip is reported before that state is
    // ever entered.
    EXPECT_TRUE(log.Contains("no part 'NoSuchPart'"));
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    // An unknown state name must leave the animator usable, so that the cross-fade right after it
    // still works.
    rig.animator->Play("Nowhere");
    rig.animator->CrossFade("Other", 0.2f);
    // 0.3 s covers the whole 0.2 s fade, so Other is the current state after one step.
    rig.animator->Evaluate(0.3f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Other"));
}
