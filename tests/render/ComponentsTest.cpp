// Render components on the runtime, headless (null renderer): what the render system
// collects each frame, cameras, lights, particles on game time, world text, the follow
// camera and screenshots without GL.
#include <gtest/gtest.h>

#include "engine/core/ViewRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/FrameBatches.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "support/TestRuntime.h"
#include "tests/render/ParticleLooks.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

// These tests build game objects with render components, advance the runtime by whole frames and
// read what the render system collected in lastView() or what its renderer counted. The collected
// view changes only during a frame, so a test changes components first, calls Frame() and then
// checks. A second fixture further down swaps in a fake back end to follow shader warm-up across
// scene loads. The quality level, the time scale and the view registry are shared outside the
// fixtures, so tests that change a level or the time scale set it again before they end.
class RenderComponents : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        // The base class goes first, because the next line already uses the runtime it sets up.
        RuntimeTest::SetUp();
        system = runtime->AddSystem<RenderSystem>(CreateNullRenderer());
        // Fixes the output size that the screen coordinate tests count on: the centre is at 640,
        // 360.
        system->SetFrameSize(1280, 720);
        box = MakeBox();
        mat = MakeMaterial(Color::Red());
    }
    // One full tick of the runtime. The default step is a sixtieth of a second, so 30 calls make
    // half a second of game time.
    void Frame(float dt = 1.0f / 60.0f) { runtime->Tick(dt); }

    // The default tag is an ordinary one, so a camera added without a tag gets no preference in
    // Camera::main().
    Camera* AddCamera(Vector3 pos, float depth = 0, const std::string& tag = "Untagged") {
        auto* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
    // All props share the fixture's box and material, so a test can recognise an unchanged prop by
    // comparing mesh pointers.
    MeshRenderer* AddProp(Vector3 pos, const std::string& name = "Prop") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        return go->AddComponent<MeshRenderer>(box, mat);
    }

    RenderSystem* system = nullptr;
    MeshPtr box;
    MaterialPtr mat;
};

}  // namespace

TEST_F(RenderComponents, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    AddCamera({0, 0, -10});
    auto* a = AddProp({0, 0, 0}, "A");
    auto* b = AddProp({1, 0, 0}, "B");
    auto* c = AddProp({-1, 0, 0}, "C");
    auto* child = GameObject::Create("Child");
    // With false the child keeps its local values instead of its world position. The next line
    // sets the local offset, which puts it at (-1, 0, 0) + (0, 2, 0) = (-1, 2, 0).
    child->transform()->SetParent(c->transform(), false);
    child->transform()->SetLocalPosition({0, 2, 0});
    child->AddComponent<MeshRenderer>(box, mat)->color = Color::Green();
    child->SetLayer(9);
    Frame();
    EXPECT_EQ(system->lastView().items.size(), 4u);
    EXPECT_EQ(system->renderer().Stats().visibleItems, 4);

    b->SetEnabled(false);
    c->gameObject()->SetActive(false);  // takes its child along
    Frame();
    // Of the four renderers only A is left: B is disabled, C is inactive, and its child counts as
    // inactive with it.
    ASSERT_EQ(system->lastView().items.size(), 1u);
    EXPECT_EQ(system->lastView().items[0].mesh, box.get());

    c->gameObject()->SetActive(true);
    Object::Destroy(a->gameObject());
    Frame();  // destroy lands at the end of this frame
    Frame();
    // C and its child are active again, A is gone, and B is still disabled.
    ASSERT_EQ(system->lastView().items.size(), 2u);
    // The child is drawn at its world position with its tint and layer.
    const DrawItem* drawnChild = nullptr;
    // Searches by layer, because the order of the collected items is not part of what is being
    // tested.
    for (const auto& d : system->lastView().items)
        if (d.layer == 9)
            drawnChild = &d;
    ASSERT_NE(drawnChild, nullptr);
    EXPECT_EQ(Vector3(drawnChild->model[3]), Vector3(-1, 2, 0));
    EXPECT_EQ(drawnChild->tint, Color::Green());
}

TEST_F(RenderComponents, FarStandInIsDrawnPastItsDistanceScaledByTheQualityLevel) {
    AddCamera({0, 0, 0});
    const MeshPtr stand = MakeBox({0.5f, 0.5f, 0.5f});
    auto* prop = AddProp({0, 0, 20});
    prop->farMesh = stand;
    prop->farDistance = 25;
    // Stands at z = 60, far past its own limit of 10, and still has to show its normal mesh
    // because there is nothing to switch to.
    auto* plain = AddProp({0, 0, 60}, "NoStandIn");  // no far mesh: its own mesh everywhere
    plain->farDistance = 10;
    struct Case {
        QualityLevel level;
        float z;
        float farDistance;
        bool far;
    };
    const float lowScale = GetQualitySettings(QualityLevel::Low).drawDistanceScale;
    // The switching distance is multiplied by the level's scale. Below 0.8 the 25 m shrink to less
    // than 20, so the prop at 20 is already past it on Low and not yet on High.
    ASSERT_LT(lowScale, 0.8f);  // Low switches at under 20 of the 25 m
    const Case cases[] = {
        {QualityLevel::High, 20, 25, false}, {QualityLevel::High, 30, 25, true},
        {QualityLevel::Low, 20, 25, true},   {QualityLevel::Low, 10, 25, false},
        {QualityLevel::High, 90, 0, false},  // a distance of 0 never switches
    };
    // The level is shared by the whole process, so it is remembered here and put back after the
    // loop.
    const QualityLevel before = CurrentQuality();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(QualityName(c.level)) + " at " + std::to_string(c.z));
        SetCurrentQuality(c.level);
        prop->transform()->SetPosition({0, 0, c.z});
        prop->farDistance = c.farDistance;
        Frame();
        const auto& items = system->lastView().items;
        ASSERT_EQ(items.size(), 2u);
        for (const DrawItem& d : items) {
            // Tells the two items apart by depth. No case may place the prop at z = 60, where the
            // other item stands.
            const bool isProp = Vector3(d.model[3]).z == c.z;
            EXPECT_EQ(d.mesh, isProp && c.far ? stand.get() : box.get());
        }
    }
    SetCurrentQuality(before);
}

// A renderer can hold up to four meshes: normal, far, simple and simple far. The three props leave
// out different ones, which shows what is used instead when the wanted mesh is not set.
TEST_F(RenderComponents, SimpleStandInsAreDrawnOnlyWhereTheQualityAsksForThem) {
    ASSERT_TRUE(GetQualitySettings(QualityLevel::Low).simpleModels);
    ASSERT_FALSE(GetQualitySettings(QualityLevel::Medium).simpleModels);
    ASSERT_FALSE(GetQualitySettings(QualityLevel::High).simpleModels);
    AddCamera({0, 0, 0});
    const MeshPtr far = MakeBox({0.5f, 0.5f, 0.5f}), simple = MakeBox({0.9f, 0.9f, 0.9f}),
                  simpleFar = MakeBox({0.4f, 0.4f, 0.4f});
    auto* both = AddProp({0, 0, 10}, "Both");  // a simple stand-in near and far
    both->farMesh = far;
    both->farDistance = 25;
    both->lowMesh = simple;
    both->lowFarMesh = simpleFar;
    auto* farOnly = AddProp({1, 0, 10}, "FarOnly");  // no simple stand-ins: as elsewhere
    farOnly->farMesh = far;
    farOnly->farDistance = 25;
    // It has a far mesh, but its farDistance stays at the default, so it never switches: at z = 40
    // it shows the box on Medium and the simple mesh on Low.
    auto* nearOnly = AddProp({2, 0, 10}, "NearOnly");  // a simple model, no far one at all
    nearOnly->lowMesh = simple;
    nearOnly->farMesh = far;
    struct Case {
        QualityLevel level;
        float z;
        const Mesh* both;
        const Mesh* farOnly;
        const Mesh* nearOnly;
    };
    const Case cases[] = {
        {QualityLevel::Medium, 10, box.get(), box.get(), box.get()},
        {QualityLevel::Medium, 40, far.get(), far.get(), box.get()},
        {QualityLevel::High, 40, far.get(), far.get(), box.get()},
        {QualityLevel::Low, 10, simple.get(), box.get(), simple.get()},
        {QualityLevel::Low, 40, simpleFar.get(), far.get(), simple.get()},
    };
    const QualityLevel before = CurrentQuality();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(QualityName(c.level)) + " at " + std::to_string(c.z));
        SetCurrentQuality(c.level);
        for (MeshRenderer* r : {both, farOnly, nearOnly}) {
            Vector3 p = r->transform()->position();
            // Only z changes. The x values 0, 1 and 2 stay as created, and the check below uses
            // them to tell the three props apart.
            r->transform()->SetPosition({p.x, p.y, c.z});
        }
        Frame();
        const auto& items = system->lastView().items;
        ASSERT_EQ(items.size(), 3u);
        for (const DrawItem& d : items) {
            const float x = Vector3(d.model[3]).x;
            EXPECT_EQ(d.mesh, x == 0 ? c.both : x == 1 ? c.farOnly : c.nearOnly) << "x " << x;
        }
    }
    SetCurrentQuality(before);
}

// Without a tag the camera with the lowest depth is the main one: `first` at -1 wins over
// `overlay` at 5, although it was created later. A tagged camera comes before both, until it is
// disabled.
TEST_F(RenderComponents, CamerasRenderByDepthAndMainPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* overlay = AddCamera({0, 0, 0}, 5);
    auto* first = AddCamera({0, 0, 0}, -1);
    EXPECT_EQ(Camera::main(), first);
    auto* tagged = AddCamera({0, 0, 0}, 2, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    const auto all = Camera::allCameras();
    // Sorted by rising depth, -1, 2, 5, so the camera with the greatest depth is drawn last, on
    // top of the others.
    EXPECT_EQ(all, (std::vector<Camera*>{first, tagged, overlay}));
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
}

TEST_F(RenderComponents, CameraViewFollowsItsTransformAndMapsToTheOutput) {
    auto* cam = AddCamera({0, 2, -10});
    cam->transform()->SetRotation(Euler(0, 0, 0));
    Frame();
    const CameraView v = system->lastView().camera;
    EXPECT_EQ(v.position, Vector3(0, 2, -10));
    const Vector3 s = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(s.x, 640, 0.01f);
    EXPECT_NEAR(s.y, 360, 0.01f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // A camera on the right half of the screen maps into that half.
    cam->rect = {0.5f, 0, 0.5f, 1};
    // The right half starts at 640 and is 640 wide, so its centre is 640 + 320 = 960. The new rect
    // takes effect without another frame.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2, 0}).x, 960, 0.01f);
    // The way back: the pixel at the centre of that half must give a ray straight ahead.
    const Ray r = cam->ScreenPointToRay({960, 360});
    EXPECT_NEAR(r.direction.z, 1, 1e-4f);
}

TEST_F(RenderComponents, BrightestDirectionalLightIsTheSunPointLightsAreCollected) {
    AddCamera({0, 0, -10});
    // The type is left at its default, which is directional. Only the siren below is turned into a
    // point light.
    auto* dim = GameObject::Create("Dim")->AddComponent<Light>();
    dim->intensity = 0.2f;
    auto* sunGo = GameObject::Create("Sun");
    sunGo->transform()->SetRotation(Euler(90, 0, 0));  // pointing straight down
    auto* sun = sunGo->AddComponent<Light>();
    sun->intensity = 1.2f;
    sun->shadowStrength = 0.5f;
    auto* siren = GameObject::Create("Siren");
    siren->transform()->SetPosition({3, 1, 0});
    auto* point = siren->AddComponent<Light>();
    point->type = Light::Type::Point;
    point->color = Color::Red();
    point->range = 6;
    Frame();
    const SceneView& v = system->lastView();
    ASSERT_TRUE(v.hasSun);
    // Turning +Z by 90 degrees about x points it down, so y is -1. The brighter light at 1.2 is
    // chosen over the one at 0.2, whatever the order of creation.
    EXPECT_NEAR(v.sun.direction.y, -1, 1e-5f);
    EXPECT_EQ(v.sun.intensity, 1.2f);
    EXPECT_EQ(v.sun.shadowStrength, 0.5f);
    ASSERT_EQ(v.pointLights.size(), 1u);
    EXPECT_EQ(v.pointLights[0].position, Vector3(3, 1, 0));
    EXPECT_EQ(v.pointLights[0].range, 6);

    sun->SetEnabled(false);
    dim->SetEnabled(false);
    Frame();
    // Both directional lights are off. The point light is still on but must not stand in for the
    // sun.
    EXPECT_FALSE(system->lastView().hasSun);
}

// The render system counts, for each renderer, the frames since its placement or mesh last
// changed, and hands the number on as stillFrames. The batch builder uses it to decide which
// casters may stay in the kept shadow map.
TEST_F(RenderComponents, ObjectsThatStandStillSettleIntoTheKeptShadowMap) {
    AddCamera({0, 2, -10});
    auto* sunGo = GameObject::Create("Sun");
    sunGo->transform()->SetRotation(Euler(60, 30, 0));
    sunGo->AddComponent<Light>();
    auto* still = AddProp({0, 0, 0}, "Still");
    auto* walker = AddProp({2, 0, 0}, "Walker");
    auto* parent = AddProp({-2, 0, 0}, "Cart");
    auto* child = GameObject::Create("Wheel");
    child->transform()->SetParent(parent->transform(), false);
    auto* wheel = child->AddComponent<MeshRenderer>(box, mat);
    // Finds the drawn item by its world position and returns its counter. If none matches, the
    // failure is recorded and 0 is returned so that the test can go on.
    auto stillFrames = [&](const MeshRenderer* r) {
        for (const DrawItem& d : system->lastView().items)
            if (Vector3(d.model[3]) == r->transform()->position())
                return d.stillFrames;
        ADD_FAILURE() << "not drawn";
        return 0u;
    };
    // Five frames more than needed, so that a counter that kept growing past the limit would be
    // noticed.
    for (std::uint32_t i = 0; i < kShadowSettleFrames + 5; ++i) {
        // A move of a hundredth of a unit per frame is enough to keep the counter at 0.
        walker->transform()->Translate({0, 0, 0.01f});
        Frame();
    }
    EXPECT_EQ(stillFrames(still), kShadowSettleFrames);  // counts up, then saturates
    EXPECT_EQ(stillFrames(walker), 0u);
    EXPECT_EQ(stillFrames(wheel), kShadowSettleFrames);
    // The still prop, the cart and its wheel. The walker is not settled.
    EXPECT_EQ(system->renderer().Stats().settledShadowCasters, 3);

    // Moving a parent unsettles its children; a new mesh unsettles its renderer.
    parent->transform()->Translate({0, 1, 0});
    // Swapping the mesh counts as a change even though the object has not moved.
    still->mesh = MakeSphere();
    Frame();
    EXPECT_EQ(stillFrames(wheel), 0u);
    EXPECT_EQ(stillFrames(parent), 0u);
    EXPECT_EQ(stillFrames(still), 0u);
    EXPECT_EQ(system->renderer().Stats().settledShadowCasters, 0);
    Frame();
    // Counting starts again from the frame after the change: 0 on the frame of the change, 1 on
    // the next.
    EXPECT_EQ(stillFrames(still), 1u);
}

// Follows one particle system through three states: running, time stopped, and switched off and on
// again as an object pool would do.
TEST_F(RenderComponents, ParticlesRunOnGameTimeFreezeWhenPausedAndRestartFromThePool) {
    AddCamera({0, 0, -10});
    auto* go = GameObject::Create("Fire");
    auto* ps = go->AddComponent<ParticleSystem>(RenderTest::Fire());
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 30; ++i)
        Frame();
    const int count = ps->particleCount();
    EXPECT_GT(count, 5);
    EXPECT_EQ(system->lastView().particles.size(), 1u);

    // Frames go on being ticked, but with a scale of 0 no game time passes, so no particle may be
    // born, move or die.
    Time::SetTimeScale(0);
    std::vector<Vector3> before;
    for (const auto& p : ps->emitter()->Particles())
        before.push_back(p.position);
    for (int i = 0; i < 10; ++i)
        Frame();
    // An assert rather than an expect, because the loop below indexes the present particles by the
    // old count.
    ASSERT_EQ(ps->particleCount(), count);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(ps->emitter()->Particles()[i].position, before[i]);
    // The time scale is shared state and would otherwise stay at 0 for whatever runs next.
    Time::SetTimeScale(1);

    go->SetActive(false);  // back to the pool
    // Switching the object off clears its particles at once, before another frame is ticked.
    EXPECT_EQ(ps->particleCount(), 0);
    Frame();
    EXPECT_TRUE(system->lastView().particles.empty());
    go->SetActive(true);  // taken again: plays from the start
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_GT(ps->particleCount(), 0);
    // Five frames produce fewer particles than the thirty before. An equal or higher count would
    // mean that old particles had come back.
    EXPECT_LT(ps->particleCount(), count);
}

TEST_F(RenderComponents, TextMeshesAreCollectedWithTheDefaultFontAndEmptyOnesSkipped) {
    AddCamera({0, 0, -10});
    auto* go = GameObject::Create("Label");
    go->transform()->SetPosition({1, 2, 3});
    auto* t = go->AddComponent<TextMesh>();
    t->text = "+15";
    t->characterSize = 0.7f;
    // Its text stays empty, so it must not take up an entry in the collected list.
    auto* empty = GameObject::Create("Empty")->AddComponent<TextMesh>();
    (void)empty;
    Frame();
    ASSERT_EQ(system->lastView().texts.size(), 1u);
    const TextItem& item = system->lastView().texts[0];
    EXPECT_EQ(item.text, "+15");
    // No font was set on the component. The item already carries the default one, so drawing needs
    // no further check for it.
    EXPECT_EQ(item.font, Font::Default().get());
    EXPECT_EQ(item.height, 0.7f);
    EXPECT_EQ(Vector3(item.model[3]), Vector3(1, 2, 3));
}

// Both settings are enabled at first and the one that came last wins. Switching them off one by
// one uncovers the earlier one and then the built-in environment.
TEST_F(RenderComponents, LatestEnabledRenderSettingsWinAndDisablingFallsBack) {
    AddCamera({0, 0, -10});
    auto* day = GameObject::Create("Day")->AddComponent<RenderSettings>();
    day->environment.fogEnd = 111;
    auto* night = GameObject::Create("Night")->AddComponent<RenderSettings>();
    night->environment.fogEnd = 222;
    Frame();
    EXPECT_EQ(system->lastView().environment.fogEnd, 222);
    night->SetEnabled(false);
    Frame();
    EXPECT_EQ(system->lastView().environment.fogEnd, 111);
    day->SetEnabled(false);
    Frame();
    EXPECT_EQ(system->lastView().environment.fogEnd, Environment{}.fogEnd);
}

// The first frame puts the camera right on its place, since gliding in from wherever it was
// created would show. From then on it closes the gap step by step.
TEST_F(RenderComponents, FollowCameraSnapsAtStartThenSmoothlyConverges) {
    auto* target = GameObject::Create("Pig");
    auto* camGo = GameObject::Create("Cam");
    auto* follow = camGo->AddComponent<FollowCamera>();
    follow->target = target->transform();
    follow->offset = {0, 5, -8};
    Frame();
    EXPECT_NEAR(glm::distance(camGo->transform()->position(), Vector3(0, 5, -8)), 0, 1e-4f);
    // Looking at the target's look point.
    const Vector3 look = Normalized(Vector3(0, 1, 0) - Vector3(0, 5, -8));
    // A dot product above 0.9999 between unit vectors means that they are less than one degree
    // apart.
    EXPECT_GT(glm::dot(camGo->transform()->forward(), look), 0.9999f);

    target->transform()->SetPosition({10, 0, 0});
    Frame();
    // The target jumped by 10, so the gap after one frame must have shrunk but not closed.
    const float afterOne = glm::distance(camGo->transform()->position(), Vector3(10, 5, -8));
    EXPECT_GT(afterOne, 1.0f);  // smoothed: not there yet
    EXPECT_LT(afterOne, 10.0f);
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_NEAR(glm::distance(camGo->transform()->position(), Vector3(10, 5, -8)), 0, 1e-3f);

    // The offset turns with the target's heading: facing +X puts the camera at -X.
    target->transform()->SetRotation(Euler(0, 90, 0));
    // Places the camera at once without a frame. The offset of -8 along the target's forward axis
    // now points to -X, so the camera's x is 10 - 8 = 2.
    follow->SnapToTarget();
    EXPECT_NEAR(camGo->transform()->position().x, 10 - 8, 1e-3f);
    EXPECT_NEAR(camGo->transform()->position().z, 0, 1e-3f);
}

TEST_F(RenderComponents, FollowCameraKeepsClearOfWallsAtTheSnapAndWhileSmoothing) {
    auto* target = GameObject::Create("Pig");
    auto* camGo = GameObject::Create("Cam");
    auto* follow = camGo->AddComponent<FollowCamera>();
    follow->target = target->transform();
    follow->offset = {0, 5, -8};
    // A wall at z = -3 behind the target: nothing may stand beyond it.
    Vector3 lastLook{0};
    // The follow camera calls this with the look point and the position it wants, and uses the
    // returned position. This one lets nothing go below z = -3, and it writes to the local above,
    // which therefore has to outlive the frames.
    follow->keepClear = [&lastLook](const Vector3& look, const Vector3& wanted) {
        lastLook = look;
        return Vector3(wanted.x, wanted.y, std::max(wanted.z, -3.0f));
    };
    Frame();
    // The wanted place is z = -8. The very first snap must already respect the wall, not just the
    // smoothing after it.
    EXPECT_NEAR(camGo->transform()->position().z, -3.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(lastLook, Vector3(0, 1, 0)), 0, 1e-4f);  // from the look point
    // Swinging round from the far side, the smoothed path never passes the wall either.
    camGo->transform()->SetPosition({0, 5, 8});
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_GE(camGo->transform()->position().z, -3.0f - 1e-4f);
    }
}

TEST_F(RenderComponents, FollowCameraSmoothingDoesNotDependOnFrameRate) {
    // Runs one follow from snap to a fixed amount of game time and returns where the camera ended
    // up. Each run creates its own target and camera.
    auto run = [&](float dt, int steps) {
        auto* target = GameObject::Create("T");
        auto* camGo = GameObject::Create("C");
        auto* follow = camGo->AddComponent<FollowCamera>();
        follow->target = target->transform();
        // Lets the camera snap first, so that both runs start from the same place before the
        // target jumps.
        Frame();
        target->transform()->SetPosition({20, 0, 0});
        for (int i = 0; i < steps; ++i)
            Frame(dt);
        const Vector3 p = camGo->transform()->position();
        Object::Destroy(target);
        Object::Destroy(camGo);
        // Destroyed objects go at the end of a frame, so this tick clears them away before the
        // next run.
        Frame();
        return p;
    };
    const Vector3 fast = run(1.0f / 120.0f, 60);
    // 60 steps of 1/120 and 15 steps of 1/30 both make half a second. Moving a fixed share of the
    // gap per frame would leave the two far apart.
    const Vector3 slow = run(1.0f / 30.0f, 15);
    EXPECT_NEAR(glm::distance(fast, slow), 0, 0.01f);
}

TEST_F(RenderComponents, FollowCameraWithoutOrAfterLosingItsTargetStaysPut) {
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->SetPosition({1, 2, 3});
    auto* follow = camGo->AddComponent<FollowCamera>();
    Frame();
    EXPECT_EQ(camGo->transform()->position(), Vector3(1, 2, 3));
    auto* target = GameObject::Create("T");
    follow->target = target->transform();
    Object::Destroy(target);
    Frame();
    Frame();
    // Once its object is destroyed the stored target tests as false, so the camera can notice the
    // loss by itself and nobody has to clear the field.
    EXPECT_FALSE(follow->target);
    EXPECT_TRUE(IsFinite(camGo->transform()->position()));
}

TEST_F(RenderComponents, ScreenshotsWithoutGlFailWithAClearMessage) {
    AddCamera({0, 0, -10});
    // Has to exist before the frame in which the screenshot fails, or the message would not be
    // captured.
    LogCapture log;
    // The second argument is the frame on which to take the picture, so nothing happens after the
    // first frame.
    system->RequestScreenshot(tempDir + "/shot.png", 2);
    Frame();
    EXPECT_FALSE(system->screenshotTaken());
    Frame();
    // "Taken" means that the attempt is over, whether or not a file was written. The result is in
    // screenshotSaved().
    EXPECT_TRUE(system->screenshotTaken());
    EXPECT_FALSE(system->screenshotSaved());
    EXPECT_TRUE(log.Contains("xvfb-run"));
    EXPECT_FALSE(std::filesystem::exists(tempDir + "/shot.png"));
    EXPECT_EQ(system->framesRendered(), 2);
}

TEST_F(RenderComponents, QualityFollowsTheSharedCurrentLevel) {
    AddCamera({0, 0, -10});
    SetCurrentQuality(QualityLevel::Low);
    Frame();
    // The test never sets the level on the renderer. The render system passes the shared level on
    // during the frame.
    EXPECT_EQ(system->renderer().Quality(), QualityLevel::Low);
    SetCurrentQuality(QualityLevel::High);
    Frame();
    EXPECT_EQ(system->renderer().Quality(), QualityLevel::High);
    SetCurrentQuality(QualityLevel::Medium);
}

// After drawing, the render system publishes its views to a registry that other code can ask how
// far away a sphere is seen. The answer is a distance, or kUnseen if no view can show it.
TEST_F(RenderComponents, DrawnViewsArePublishedForTheNextFrameNoneWithoutACamera) {
    ViewRegistry& seen = ViewRegistry::Get();
    Frame();
    EXPECT_FALSE(seen.HasViews());
    // With no views at all the answer is 0, the nearest possible, so that a run without a camera
    // does not treat its objects as out of sight.
    EXPECT_EQ(seen.SightDistance({0, 0, -500}, 1, 0), 0.0f);  // nothing drawn: all seen

    auto* cam = AddCamera({0, 0, -10});
    cam->layerCullDistances[9] = 15;
    Frame();
    ASSERT_EQ(seen.views().size(), 1u);
    // Measured from the camera at z = -10 to the centre of the sphere: 10, without taking off the
    // radius of 0.5.
    EXPECT_NEAR(seen.SightDistance({0, 0, 0}, 0.5f, 0), 10.0f, 1e-4f);
    EXPECT_EQ(seen.SightDistance({0, 0, -20}, 0.5f, 0), ViewRegistry::kUnseen);  // behind
    EXPECT_EQ(seen.SightDistance({100, 0, 0}, 0.5f, 0), ViewRegistry::kUnseen);  // aside
    EXPECT_NEAR(seen.SightDistance({0, 0, -5}, 0.5f, 9), 5.0f, 1e-4f);
    // 40 units away on a layer that ends at 15. The same limit lets the point 5 units away
    // through.
    EXPECT_EQ(seen.SightDistance({0, 0, 30}, 0.5f, 9), ViewRegistry::kUnseen);  // past 15 m
    cam->cullingMask = ~(1u << 4);
    // The registry holds what was published with the last frame, so the new mask needs another
    // frame to show.
    Frame();
    EXPECT_EQ(seen.SightDistance({0, 0, 0}, 0.5f, 4), ViewRegistry::kUnseen);

    // The camera gone: the next frame publishes nothing again.
    cam->SetEnabled(false);
    Frame();
    EXPECT_FALSE(seen.HasViews());
}

TEST_F(RenderComponents, ARendererFlaggedToHideVanishesWhileTheCameraIsInsideIt) {
    Camera* cam = AddCamera({0, 0, -10});
    MeshRenderer* crown = AddProp({0, 0, 0}, "Crown");
    crown->transform()->SetLocalScale({3, 3, 3});
    crown->hideWhenCameraInside = true;
    AddProp({0, 0, 4}, "Beyond");
    Frame();
    EXPECT_EQ(system->renderer().Stats().visibleItems, 2);

    // At scale 3 the box reaches 1.5 from its centre in each direction, so the point (0.5, 1, -1)
    // is inside.
    cam->transform()->SetPosition({0.5f, 1, -1});  // inside the crown
    Frame();
    // What remains is the prop at z = 4. Hiding affects the flagged renderer and not what stands
    // behind it.
    EXPECT_EQ(system->renderer().Stats().visibleItems, 1);
    crown->hideWhenCameraInside = false;
    Frame();
    EXPECT_EQ(system->renderer().Stats().visibleItems, 2);
}

namespace {

// A back end whose warm-up runs until the test lets it finish; counts what it is asked.
class WarmingRenderer final : public Renderer {
public:
    RendererBackend Backend() const override { return RendererBackend::OpenGL; }
    void BeginFrame(int width, int height) override {
        width_ = width;
        height_ = height;
        // Counted at the start of a frame, so the number stands for frames presented. It must not
        // move while a load is waiting for the warm-up.
        ++frames;
    }
    void DrawScene(const SceneView& view) override { skyViews += view.clear == ClearMode::Sky; }
    void DrawUi(const UiDrawList&) override {}
    void EndFrame() override {}
    bool ReadPixels(Image&) override { return false; }
    int MsaaSamples() const override { return 0; }
    // Sets `world` back to -1, so a test can tell "not decided yet" from the answers 0 and 1, and
    // notes the quality at which the warm-up began.
    void StartWarmUp(int, int) override {
        ++starts;
        busy = true;
        world = -1;
        startedAt = Quality();
    }
    void ContinueWarmUp(bool w) override { world = w ? 1 : 0; }
    // Ends the warm-up at once, as a blocking finish would. Tests that want a gradual end clear
    // `busy` themselves.
    void FinishWarmUp() override { busy = false; }
    bool WarmingUp() const override { return busy; }

    int frames = 0, skyViews = 0, starts = 0, world = -1;
    bool busy = false;
    QualityLevel startedAt = QualityLevel::Low;
};

// Starts each test with one scene already loaded at Medium, so the backdrop counts as warmed there
// and the world does not. Load() then plays through a whole asynchronous load and reports whether
// a warm-up was needed.
class RenderLoadWarmUp : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto r = std::make_unique<WarmingRenderer>();
        // Kept before the renderer is moved into the system, which owns it from then on.
        gl = r.get();
        system = runtime->AddSystem<RenderSystem>(std::move(r));
        system->SetFrameSize(320, 180);
        SetCurrentQuality(QualityLevel::Medium);
        // The two scenes differ only in how their camera clears: a sky marks a world, a plain
        // colour marks a backdrop.
        for (auto [name, clear] : {std::pair{"warm-district", ClearMode::Sky},
                                   std::pair{"warm-backdrop", ClearMode::SolidColor}})
            SceneManager::RegisterScene(name, [clear = clear](Scene& s) {
                // Created inside the scene being loaded, because another scene may still be the
                // active one at this point.
                GameObject::Create("Camera", &s)->AddComponent<Camera>()->clearFlags = clear;
                s.AddLoadStep(1, [](Scene&) {});
            });
        SceneManager::LoadScene("warm-backdrop");
        // One tick loads the scene, starts the warm-up and settles what it has to cover, which the
        // two checks below confirm.
        Tick();  // warms up (nothing is warmed at Medium yet): no world, the backdrop decides
        EXPECT_EQ(gl->starts, 1);
        EXPECT_EQ(gl->world, 0);
        gl->busy = false;
        Tick();
    }
    // Removes the registered scenes and restores the level, since both outlive the fixture. The
    // base class is torn down last.
    void TearDown() override {
        SceneManager::UnregisterScene("warm-district");
        SceneManager::UnregisterScene("warm-backdrop");
        SetCurrentQuality(quality);
        RuntimeTest::TearDown();
    }
    // Loads a scene as the game's loader does; the warm-up, when one starts, runs for `busy`
    // frames. True when the load warmed up.
    bool Load(const char* name, int busy = 3) {
        const int starts = gl->starts;
        auto op = SceneManager::LoadSceneAsync(name);
        Tick();  // presents the loading screen, starts the warm-up, builds the scene
        // No new warm-up was started, so the load has to finish within a few ordinary frames.
        if (gl->starts == starts) {
            Tick(3);
            EXPECT_TRUE(op->isDone());
            return false;
        }
        const int frames = gl->frames;
        // While the back end is busy the scene must not switch in and no frame may be presented,
        // so the loading screen stays up.
        Tick(busy);
        EXPECT_FALSE(op->isDone()) << "switched in before the warm-up was done";
        EXPECT_EQ(gl->frames, frames) << "presented while warming up";
        gl->busy = false;
        // With the warm-up over, the load completes and both of these frames are presented.
        Tick(2);
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(gl->frames, frames + 2);
        return true;
    }

    // Read when the fixture is constructed, before SetUp() changes the level, so TearDown() can
    // restore what was there.
    QualityLevel quality = CurrentQuality();
    WarmingRenderer* gl = nullptr;
    RenderSystem* system = nullptr;
};

}  // namespace

TEST_F(RenderLoadWarmUp, ALoadWarmsUpBehindTheLoadingScreenOnlyForAWorldNotYetDrawnAtTheQuality) {
    ASSERT_TRUE(Load("warm-district"));
    EXPECT_EQ(gl->world, 1);  // decided on once built
    EXPECT_EQ(gl->startedAt, QualityLevel::Medium);
    EXPECT_GT(gl->skyViews, 0);
    EXPECT_FALSE(Load("warm-district")) << "the world was drawn at Medium already";
    // Needs no warm-up, because SetUp() already loaded the backdrop at Medium.
    EXPECT_FALSE(Load("warm-backdrop"));

    // What has been warmed is remembered per quality level, so at High both scenes start from
    // nothing again.
    SetCurrentQuality(QualityLevel::High);
    ASSERT_TRUE(Load("warm-backdrop"));  // nothing drawn at High yet: it cannot know before
    EXPECT_EQ(gl->world, 0);
    EXPECT_EQ(gl->startedAt, QualityLevel::High);
    // The backdrop's warm-up at High does not cover the world, so the first sky scene at this
    // level still needs one of its own.
    ASSERT_TRUE(Load("warm-district"));
    EXPECT_EQ(gl->world, 1);
    EXPECT_FALSE(Load("warm-district"));
}

// A scene loaded with LoadScene switches in at the end of the frame; the warm-up started for
// it is decided on with the cameras it woke, and the next frame waits for the rest.
TEST_F(RenderLoadWarmUp, AnImmediateLoadIsNotHeldBack) {
    // Nothing has been warmed at Low in this test, so the load is sure to start a warm-up.
    SetCurrentQuality(QualityLevel::Low);
    ASSERT_TRUE(SceneManager::LoadScene("warm-district"));
    Tick();
    // One from SetUp() and one for this load.
    EXPECT_EQ(gl->starts, 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "warm-district");
    EXPECT_EQ(gl->world, 1);
    const int frames = gl->frames;
    Tick();
    // The next frame is presented although the test never cleared `busy`: the system finished the
    // warm-up itself instead of holding the game back.
    EXPECT_EQ(gl->frames, frames + 1);
    EXPECT_FALSE(gl->busy);
}
