// The animation-state hooks (shot, colliders off and on, root motion) on a real animator,
// the spinning decoration, the camera tuning and the platform markers.
#include "PoliceFixture.h"
#include "content/Police/OfficerAnimation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/Foundation/Platform/CameraCullDistances.h"
#include "game/Foundation/Platform/NoCollidersBehavior.h"
#include "game/Foundation/Platform/PlatformDependentCameraDistances.h"
#include "game/Foundation/Platform/RootMotionBehaviour.h"
#include "game/Foundation/Platform/Rotate.h"
#include "game/Foundation/Platform/SetInactiveForAMAZON.h"
#include "game/Foundation/Platform/WEB_DisableGameobject.h"

namespace PoliceTest {
namespace {

using Quorvale::Utils::BuildVariant;

class HooksTest : public PoliceFixture {};

// A controller with one idle state and one "Hooked" state entered on the trigger "Go" and
// left on "Back"; the hooks under test are attached to "Hooked".
std::shared_ptr<AnimatorController> HookedController(
    const std::function<void(AnimatorController&, int)>& attach) {
    // Triggers rather than bools, so each SetTrigger asks for one change of state and needs no
    // reset by the test.
    auto c = std::make_shared<AnimatorController>("Hooks");
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    c->AddParameter("Back", AnimatorParameterType::Trigger);
    const int idle = c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    const int hooked = c->AddState("Hooked", std::make_shared<AnimationClip>("Hooked", 1.0f, true));
    c->SetDefaultState(idle);
    // With no blend time the change is complete at once, so two steps after a trigger are enough
    // for the hooks to have run.
    c->AddTransition(idle, hooked).When("Go", ConditionMode::If).Duration(0);
    c->AddTransition(hooked, idle).When("Back", ConditionMode::If).Duration(0);
    // Called last, when the state's index is known; the caller decides which behaviours go on it.
    attach(*c, hooked);
    return c;
}

// Compares what is switched off on entry with what is switched on at exit, using four colliders:
// one on the body, one on a child, one on an inactive child and one added during the state.
TEST_F(HooksTest, CollidersGoOffInTheStateAndExactlyThoseFoundComeBack) {
    GameObject* go = GameObject::Create("Body");
    auto* own = go->AddComponent<BoxCollider>();
    GameObject* child = GameObject::Create("Arm");
    child->transform()->SetParent(go->transform(), false);
    auto* arm = child->AddComponent<BoxCollider>();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform()->SetParent(go->transform(), false);
    auto* hiddenCol = hidden->AddComponent<BoxCollider>();
    // Inactive before the state is entered, so the search on entry passes it by.
    hidden->SetActive(false);
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(HookedController(
        [](AnimatorController& c, int s) { c.AddBehaviour<NoCollidersBehavior>(s); }));
    // Lets the animator start in Idle before the trigger is set.
    Steps(1);
    anim->SetTrigger("Go");
    Steps(2);
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(arm->enabled());
    EXPECT_TRUE(hiddenCol->enabled());  // inactive children are not searched
    // A collider added during the state is not one of those found: it is left alone.
    auto* late = go->AddComponent<SphereCollider>();
    // Disabled by hand, because an exit that simply enabled every collider on the body would turn
    // this one on and be caught.
    late->SetEnabled(false);
    anim->SetTrigger("Back");
    Steps(2);
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(arm->enabled());
    EXPECT_FALSE(late->enabled());
}

TEST_F(HooksTest, RootMotionFollowsTheStatesSwitches) {
    GameObject* go = GameObject::Create("Body");
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(HookedController([](AnimatorController& c, int s) {
        // A factory, because this behaviour needs its switches set before use. It builds a new
        // instance on each call, so none is shared between animators.
        c.AddBehaviourFactory(s, [] {
            auto b = std::make_unique<RootMotionBehaviour>();
            // Both switches are on with opposite values, so entering and leaving each cause a
            // visible change.
            b->OnEnter = true;
            b->RootMotionOnEnter = true;
            b->OnExit = true;
            b->RootMotionOnExit = false;
            return b;
        });
    }));
    // Starts from false, so the true seen after entry can only come from the hook.
    anim->SetApplyRootMotion(false);
    Steps(1);
    anim->SetTrigger("Go");
    Steps(2);
    EXPECT_TRUE(anim->applyRootMotion());
    anim->SetTrigger("Back");
    Steps(2);
    EXPECT_FALSE(anim->applyRootMotion());
}

// Reads the controller's states directly, without running an animator.
TEST_F(HooksTest, TheOfficersShotStatesCallItsShotAndOnlyThoseDo) {
    auto c = Cop::OfficerAnimatorController();
    int hooked = 0;
    for (const auto& state : c->states()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "ShotX" counts, "DoubleShot" does not.
        const bool shot = state.name.rfind("Shot", 0) == 0;
        // Works both ways: a shot state without a behaviour fails, and so does any other state
        // that has one.
        EXPECT_EQ(!state.behaviours.empty(), shot) << state.name;
        hooked += shot;
    }
    // Each bool adds 0 or 1. The total also catches a controller with no shot states, which the
    // loop alone would let through.
    EXPECT_EQ(hooked, 5);  // four shots and the double tap's second
}

TEST_F(HooksTest, RotateTurnsOnGameTimeOnly) {
    GameObject* go = GameObject::Create("Coin");
    go->AddComponent<Rotate>();
    Seconds(0.5f);
    // 50 degrees in half a second is a rate of 100 degrees per second; the tolerance leaves room
    // for a small difference in frame count.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 50, 0.6f);
    // Frames still run at scale 0, but game time stands still, so the angle must stay as it was.
    Time::SetTimeScale(0);
    const float y = go->transform()->eulerAngles().y;
    Seconds(0.5f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, y, 1e-3f);
    // Global, so it is set back before the next test.
    Time::SetTimeScale(1);
}

TEST_F(HooksTest, CameraTuningAndPlatformMarkersFollowTheVariant) {
    GameObject* cam = GameObject::Create("Cam");
    auto* camera = cam->AddComponent<Render::Camera>();
    camera->farClipPlane = 900;
    auto* cull = cam->AddComponent<Quorvale::Utils::CameraCullDistances>();
    // One entry of each kind: zero, a valid distance, a negative and a NaN. The resize then fills
    // indices 4 to 39 with 30, which is why layer 31 is expected to read 30.
    cull->distances = {0, 80, -5, std::nanf("")};
    cull->distances.resize(40, 30);  // more than there are layers: the rest ignored
    Steps(1);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[0], 0);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[1], 80);
    // 0 stands for no distance of its own: the layer is drawn as far as the camera's far plane.
    EXPECT_FLOAT_EQ(camera->layerCullDistances[2], 0);  // bad values fall back to the far plane
    EXPECT_FLOAT_EQ(camera->layerCullDistances[3], 0);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[31], 30);

    // The far plane and the visibility of the two marked objects expected for one variant.
    struct Case {
        BuildVariant variant;
        float far;
        bool amazonShown, webShown;
    };
    // Desktop keeps the camera's own 900, the mobile variants get 120 and the web 250. Each marker
    // hides its object on its own variant only, so Amazon and Web each lose one object and the
    // others none.
    for (const Case c :
         {Case{BuildVariant::Desktop, 900, true, true},
          Case{BuildVariant::GooglePlay, 120, true, true}, Case{BuildVariant::IOS, 120, true, true},
          Case{BuildVariant::Amazon, 120, false, true},
          Case{BuildVariant::Web, 250, true, false}}) {
        // New objects for each variant, so a far plane or a hidden object from an earlier case
        // cannot carry over.
        GameObject* g = GameObject::Create("Cam2");
        auto* cam2 = g->AddComponent<Render::Camera>();
        cam2->farClipPlane = 900;
        GameObject* a = GameObject::Create("AmazonHidden");
        GameObject* w = GameObject::Create("WebHidden");
        {
            // Scene data is in place before the first frame.
            SceneBuildScope build(*scene);
            // The variant is set by hand, so one desktop build can check all five; it must be in
            // place before the component first runs.
            g->AddComponent<Quorvale::Utils::PlatformDependentCameraDistances>()->variant =
                c.variant;
            a->AddComponent<Quorvale::Utils::SetInactiveForAMAZON>()->variant = c.variant;
            w->AddComponent<Quorvale::Utils::WEB_DisableGameobject>()->variant = c.variant;
        }
        Steps(1);
        // Names the variant in a failure message, since all cases share the same checks.
        const std::string v(Quorvale::Utils::BuildVariantName(c.variant));
        EXPECT_FLOAT_EQ(cam2->farClipPlane, c.far) << v;
        EXPECT_EQ(a->activeSelf(), c.amazonShown) << v;
        EXPECT_EQ(w->activeSelf(), c.webShown) << v;
    }
    // This build's own variant is the CMake option's.
    EXPECT_EQ(Quorvale::Utils::CurrentBuildVariant(), BuildVariant::Desktop);
}

}  // namespace
}  // namespace PoliceTest
