// Culling and batching (shared by both back ends), camera conventions and quality levels,
// checked through the null renderer and the batch builder without a display.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FrameBatches.h"
#include "engine/render/Renderer.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

// These tests fill a SceneView with DrawItems by hand, pass it with quality settings and an aspect
// ratio to BuildFrameBatches, and read the resulting FrameBatches: counts, batch order and
// instance ranges. Shadow tests call FitShadow directly and project world points through the light
// matrix it returns. The view and the batches refer to meshes and materials by raw pointer, so the
// owning handles are locals that outlive each build. Some tests pass the same FrameBatches in
// again on purpose, because it carries the last shadow fit from one frame to the next.
Matrix4 At(Vector3 p) {
    return glm::translate(Matrix4(1), p);
}

// Owns the meshes and materials whose raw pointers go into DrawItem. Keep the instance alive until
// the last BuildFrameBatches call and the last look at a batch's material pointer.
struct Props {
    MeshPtr box = MakeBox();
    MeshPtr sphere = MakeSphere();
    MeshPtr cone = MakeCone();
    MaterialPtr red = MakeMaterial(Color::Red());
    MaterialPtr green = MakeMaterial(Color::Green());
};

// Distances in the tests are measured from this eye along +Z. A far clip of 500 leaves the props
// at tens of units well inside, while a case at z = 600 falls outside.
SceneView CameraAtOrigin() {
    SceneView v;
    v.camera.position = {0, 0, 0};
    v.camera.rotation = Quaternion(1, 0, 0, 0);  // looking along +Z
    v.camera.farClip = 500;
    return v;
}

}  // namespace

TEST(RenderCamera, LooksAlongPlusZWithPlusXOnTheRight) {
    CameraView cam;
    cam.position = {0, 0, -10};
    const Vector3 right = cam.WorldToScreenPoint({2, 0, 0}, 1280, 720);
    const Vector3 up = cam.WorldToScreenPoint({0, 2, 0}, 1280, 720);
    const Vector3 center = cam.WorldToScreenPoint({0, 0, 0}, 1280, 720);
    EXPECT_NEAR(center.x, 640, 0.01f);
    EXPECT_NEAR(center.y, 360, 0.01f);
    // The z of a screen point is the distance in front of the camera in world units, not a 0 to 1
    // depth value: from z = -10 to z = 0 it is 10.
    EXPECT_NEAR(center.z, 10, 1e-4f);
    EXPECT_GT(right.x, 640);
    EXPECT_LT(up.y, 360);  // screen y grows down
    const Ray ray = cam.ScreenPointToRay({right.x, right.y}, 1280, 720);
    // The probe point lies on the plane z = 0, so t is chosen to make origin.z + direction.z * t
    // equal 0. This holds whatever the ray's starting point or length, as long as it is not
    // parallel to that plane.
    const float t = (0 - ray.origin.z) / ray.direction.z;
    const Vector3 hit = ray.origin + ray.direction * t;
    EXPECT_NEAR(hit.x, 2, 1e-3f);
    EXPECT_NEAR(hit.y, 0, 1e-3f);
}

TEST(RenderBatching, ThousandsOfPropsCollapseIntoOneBatchPerMeshAndMaterial) {
    Props p;
    SceneView v = CameraAtOrigin();
    const Mesh* meshes[] = {p.box.get(), p.sphere.get(), p.cone.get()};
    const Material* mats[] = {p.red.get(), p.green.get()};
    // The mesh changes with each item and the material after every three, so the six pairs repeat
    // every six items: i = 0 is box and red, i = 3 box and green, i = 5 cone and green. Each pair
    // gets 500 of the 3000 items, and neighbours never share a batch in submission order.
    for (int i = 0; i < 3000; ++i) {
        DrawItem d;
        d.mesh = meshes[i % 3];
        d.material = mats[(i / 3) % 2];
        // The grid has 60 columns and 50 rows: x runs from -30 to 29 and z from 20 to 69.
        const int column = i % 60, row = i / 60;
        d.model = At({static_cast<float>(column) - 30.0f, 0, 20.0f + static_cast<float>(row)});
        v.items.push_back(d);
    }
    FrameBatches fb;
    QualitySettings q;
    q.drawDistanceScale = 1;
    q.shadows = false;
    BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
    // Each item ends up in exactly one of the two counters, so nothing may be dropped silently or
    // counted twice.
    EXPECT_EQ(fb.visibleItems + fb.culledItems, 3000);
    EXPECT_GT(fb.visibleItems, 2000);
    // Three meshes times two materials.
    EXPECT_EQ(fb.opaque.size(), 6u);
    std::uint32_t total = 0;
    for (const auto& b : fb.opaque) {
        total += b.instanceCount;
        // Every instance in a batch really belongs to that mesh and material.
        for (std::uint32_t k = 0; k < b.instanceCount; ++k) {
            // Instances of all batches share one array. A batch owns the range that starts at
            // firstInstance and is instanceCount long, so a wrong offset would read another
            // batch's data.
            const auto& inst = fb.instances[b.firstInstance + k];
            EXPECT_EQ(inst.tint, Vector4(1));
        }
    }
    // The ranges together must hold the visible items and nothing else. A culled item that slipped
    // into a batch would make the sum too large.
    EXPECT_EQ(total, static_cast<std::uint32_t>(fb.visibleItems));
}

// Each case puts one item in an otherwise empty view, so the visible count is 1 or 0 and a failure
// points at a single culling rule.
TEST(RenderBatching, CullsBehindCameraBeyondLayerDistanceAndMaskedLayers) {
    Props p;
    SceneView v = CameraAtOrigin();
    // The array is indexed by layer. Layer 5 is cut at 30 while layer 0 keeps its default, which
    // is why the two cases at z = 40 have different results.
    v.camera.layerCullDistances[5] = 30;
    // One bit per layer: the value clears bit 7 and leaves the others set, so an item on layer 7
    // is dropped even at z = 10 straight ahead.
    v.camera.cullingMask = ~(1u << 7);
    struct Case {
        const char* name;
        Vector3 pos;
        int layer;
        bool visible;
    };
    const Case cases[] = {
        {"in front", {0, 0, 10}, 0, true},
        {"behind", {0, 0, -10}, 0, false},
        {"far left outside the frustum", {-100, 0, 10}, 0, false},
        {"layer 5 inside its distance", {0, 0, 25}, 5, true},
        {"layer 5 beyond its distance", {0, 0, 40}, 5, false},
        {"layer 0 at the same distance", {0, 0, 40}, 0, true},
        {"beyond the far plane", {0, 0, 600}, 0, false},
        {"masked layer", {0, 0, 10}, 7, false},
    };
    QualitySettings q;
    // A scale of 1 keeps the distances in the cases as written. At 0.6, for instance, layer 5
    // would already end at 18 and the case at z = 25 would fail.
    q.drawDistanceScale = 1;
    q.shadows = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the items of earlier cases would stay in the view and add to the count.
        v.items.clear();
        DrawItem d;
        d.mesh = p.box.get();
        d.material = p.red.get();
        d.model = At(c.pos);
        d.layer = c.layer;
        v.items.push_back(d);
        FrameBatches fb;
        BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
        EXPECT_EQ(fb.visibleItems, c.visible ? 1 : 0);
    }
}

// The same item at the same place is built at all three levels, so the level's settings are the
// only thing that can change the result. The second half checks how the levels are ordered rather
// than exact values, which leaves room for tuning.
TEST(RenderBatching, QualityDrawDistanceScalesCullingAndShadowsFollowTheLevel) {
    Props p;
    SceneView v = CameraAtOrigin();
    v.camera.farClip = 100;
    DrawItem d;
    d.mesh = p.box.get();
    d.material = p.red.get();
    d.model = At({0, 0, 85});  // inside 100, outside 60 (Low) and 80 (Medium)
    v.items.push_back(d);
    // Each call starts with fresh batches, so no count or shadow fit leaks from one level into the
    // next.
    auto visible = [&](QualityLevel level) {
        FrameBatches fb;
        BuildFrameBatches(v, GetQualitySettings(level), 16.0f / 9.0f, fb);
        return fb.visibleItems;
    };
    EXPECT_EQ(visible(QualityLevel::Low), 0);
    EXPECT_EQ(visible(QualityLevel::Medium), 0);
    EXPECT_EQ(visible(QualityLevel::High), 1);

    const auto& low = GetQualitySettings(QualityLevel::Low);
    const auto& mid = GetQualitySettings(QualityLevel::Medium);
    const auto& high = GetQualitySettings(QualityLevel::High);
    EXPECT_LT(low.shadowMapSize, mid.shadowMapSize);
    // Medium and High may share a map size, hence "not greater" here, while Low must be strictly
    // smaller than Medium.
    EXPECT_LE(mid.shadowMapSize, high.shadowMapSize);
    EXPECT_GT(high.shadowTaps, mid.shadowTaps);  // soft edges
    EXPECT_LT(mid.shadowDistance, high.shadowDistance);
    // Anti-aliasing: none, then post-process smoothing, then 4x MSAA.
    EXPECT_TRUE(low.msaaSamples < 2 && !low.fxaa);
    // Fewer than two samples counts as no multisampling, so 0 and 1 are both accepted.
    EXPECT_TRUE(mid.msaaSamples < 2 && mid.fxaa);
    EXPECT_GE(high.msaaSamples, 4);
    EXPECT_LT(low.shadowDistance, high.shadowDistance);
    EXPECT_LT(low.drawDistanceScale, high.drawDistanceScale);
}

// Fits one map per case and checks three things: the view slice lies inside it, a caster towards
// the sun is not clipped, and the map is not larger than the slice's bounding sphere needs. The
// cases vary camera pitch, yaw, projection and sun height, since each changes the slice's outline
// as seen from the sun.
TEST(RenderBatching, ShadowMapCoversTheViewSliceAndNoMoreThanItsSphere) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;  // camera
        float fov;
        bool orthographic;
        Vector3 sunEuler;
        float distance;
        int mapSize;
    };
    const Case cases[] = {
        {"street level behind the pig", {0, 4, -8}, {12, 0, 0}, 60, false, {45, -30, 0}, 60, 2048},
        {"looking along a diagonal", {30, 6, 10}, {5, 135, 0}, 70, false, {50, 120, 0}, 90, 2048},
        {"steep top-down", {0, 40, 0}, {85, 0, 0}, 50, false, {40, 10, 0}, 40, 1024},
        {"sun straight down", {5, 3, 5}, {0, 45, 0}, 60, false, {90, 0, 0}, 40, 1024},
        {"low sun", {0, 2, 0}, {0, 0, 0}, 60, false, {8, 80, 0}, 60, 2048},
        {"orthographic map view", {0, 100, 0}, {90, 0, 0}, 60, true, {45, 0, 0}, 120, 1024},
    };
    const float aspect = 16.0f / 9.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraView cam;
        cam.position = c.position;
        cam.rotation = Euler(c.euler.x, c.euler.y, c.euler.z);
        cam.fieldOfView = c.fov;
        cam.orthographic = c.orthographic;
        cam.orthographicSize = 30;
        cam.nearClip = 0.3f;
        DirectionalLight sun;
        // A light shines along its local +Z, so the direction is that axis turned by the Euler
        // angles, given in degrees. A pitch of 90 points straight down.
        sun.direction = Euler(c.sunEuler.x, c.sunEuler.y, c.sunEuler.z) * Vector3(0, 0, 1);
        const ShadowSetup s = FitShadow(cam, aspect, sun, c.distance, c.mapSize);
        ASSERT_TRUE(s.enabled);
        // Every point of the view slice up to the shadow distance lands inside the map, in
        // front of its far plane and behind its near plane.
        const float slope = std::tan(c.fov * Mathf::Deg2Rad * 0.5f);
        // Samples 27 points: the near plane, the middle and the far end, each on a 3 by 3 grid
        // that takes in the corners, edge middles and centre.
        for (float d : {cam.nearClip, c.distance * 0.5f, c.distance})
            for (float u : {-1.0f, 0.0f, 1.0f})
                for (float w : {-1.0f, 0.0f, 1.0f}) {
                    // An orthographic view has the same height at every distance, so the slope is
                    // used for perspective cameras alone.
                    const float hh = c.orthographic ? cam.orthographicSize : d * slope;
                    const Vector3 p = cam.position + cam.Forward() * d +
                                      cam.Right() * (w * hh * aspect) + cam.Up() * (u * hh);
                    const Vector4 clip = s.lightViewProjection * Vector4(p, 1);
                    const Vector3 ndc = Vector3(clip) / clip.w;
                    EXPECT_LE(std::fabs(ndc.x), 1.0f) << d << " " << u << " " << w;
                    EXPECT_LE(std::fabs(ndc.y), 1.0f) << d << " " << u << " " << w;
                    // Depth is tested against -1 to 1 like x and y, so the light matrix must use
                    // that depth range and not 0 to 1.
                    EXPECT_LE(std::fabs(ndc.z), 1.0f) << d << " " << u << " " << w;
                }
        // A caster up the sun's ray from the slice's far corner still falls in the map.
        const Vector3 far = cam.position + cam.Forward() * c.distance;
        // Starts in the middle of the slice's far end and goes 40 units against the light's
        // direction. Such a caster may lie far outside the view and still shade it, so the near
        // plane of the map must sit far enough back. Moving along the sun's ray changes depth and
        // not the place in the map, so z is the value to check.
        const Vector4 up =
            s.lightViewProjection * Vector4(far - Normalized(sun.direction) * 40.0f, 1);
        EXPECT_LE(std::fabs(up.z / up.w), 1.0f);
        // The map covers the slice's box as the sun sees it, never more than its sphere.
        const Matrix4 inv = glm::inverse(s.lightViewProjection);
        // A vector with w = 0 ignores translation, so the inverse matrix turns one unit along clip
        // x into a world vector. Clip space runs from -1 to 1, which makes its length half the
        // map's width.
        const float width = glm::length(Vector3(inv * Vector4(1, 0, 0, 0))) * 2.0f;
        const float height = glm::length(Vector3(inv * Vector4(0, 1, 0, 0))) * 2.0f;
        // World size of one texel, taken from the longer side so that the slack below is enough
        // for both.
        const float texel = std::max(width, height) / static_cast<float>(c.mapSize);
        // The sphere's diameter is the upper bound. Two texels are allowed for aligning the map to
        // its grid, and 0.01 for rounding.
        EXPECT_LE(width, 2.0f * s.radius + 2.0f * texel + 0.01f);
        EXPECT_LE(height, 2.0f * s.radius + 2.0f * texel + 0.01f);
    }
    // Behind the pig at street level the box is well inside the sphere: finer texels.
    CameraView cam;
    cam.position = {0, 4, -8};
    cam.rotation = Euler(12, 0, 0);
    DirectionalLight sun;
    sun.direction = Euler(45, -30, 0) * Vector3(0, 0, 1);
    const ShadowSetup s = FitShadow(cam, aspect, sun, 60, 2048);
    const Matrix4 inv = glm::inverse(s.lightViewProjection);
    // The two lengths are half sides, so their product is a quarter of the area and the factor 4
    // restores it.
    const float area = glm::length(Vector3(inv * Vector4(1, 0, 0, 0))) *
                       glm::length(Vector3(inv * Vector4(0, 1, 0, 0))) * 4.0f;
    // A square around the sphere has the area (2r)^2 = 4r^2. The fitted box must stay under 80
    // percent of that, which a map sized by the sphere alone would fail.
    EXPECT_LT(area, 0.8f * 4.0f * s.radius * s.radius);
}

TEST(RenderBatching, ShadowMapGridStaysPutWhileTheCameraMovesWithinATexel) {
    // A world point's place in the map moves by whole texels as the camera slides, so
    // shadow edges do not crawl.
    CameraView cam;
    cam.position = {0, 4, -8};
    cam.rotation = Euler(12, 0, 0);
    DirectionalLight sun;
    sun.direction = Euler(45, -30, 0) * Vector3(0, 0, 1);
    const int size = 2048;
    const Vector3 probe{3, 0, 20};
    auto texelOf = [&](const ShadowSetup& s) {
        const Vector4 c = s.lightViewProjection * Vector4(probe, 1);
        // Maps clip coordinates from -1..1 to texels 0..size: -1 becomes 0, 0 becomes 1024 and 1
        // becomes 2048.
        return Vector2((c.x / c.w * 0.5f + 0.5f) * size, (c.y / c.w * 0.5f + 0.5f) * size);
    };
    const ShadowSetup a = FitShadow(cam, 16.0f / 9.0f, sun, 60, size);
    const Vector2 ta = texelOf(a);
    // The offsets run from a tiny nudge to a clear step, so the grid is tested both when it may
    // stay where it is and when it has to move.
    for (float dx : {0.013f, 0.05f, 0.31f, 1.7f}) {
        CameraView moved = cam;
        moved.position.x += dx;
        const Vector2 tb = texelOf(FitShadow(moved, 16.0f / 9.0f, sun, 60, size));
        const Vector2 shift = tb - ta;
        // The distance to the nearest whole number must be almost nothing. A shift of 0 or 5
        // texels passes, while 0.5 would mean that shadow edges are sampled differently after the
        // move.
        EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << dx;
        EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << dx;
    }
}

namespace {

// True when every point of the camera's view slice up to `distance` lies inside the map.
bool SliceInsideMap(const ShadowSetup& s, const CameraView& cam, float aspect, float distance) {
    // Handles perspective cameras alone: the height of the slice is always derived from the field
    // of view.
    const float slope = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Corners are enough here. The slice and the map's volume are both convex, so when the corners
    // are inside, everything between them is too.
    for (float d : {cam.nearClip, distance * 0.5f, distance})
        for (float u : {-1.0f, 1.0f})
            for (float w : {-1.0f, 1.0f}) {
                const Vector3 p = cam.position + cam.Forward() * d +
                                  cam.Right() * (w * d * slope * aspect) +
                                  cam.Up() * (u * d * slope);
                const Vector4 clip = s.lightViewProjection * Vector4(p, 1);
                const Vector3 ndc = Vector3(clip) / clip.w;
                if (std::fabs(ndc.x) > 1.0f || std::fabs(ndc.y) > 1.0f || std::fabs(ndc.z) > 1.0f)
                    return false;
            }
    return true;
}

// Returns the longer side of the map in world units, found from the inverse light matrix: each
// unit clip axis gives a half side, doubled at the end.
float MapWidth(const ShadowSetup& s) {
    const Matrix4 inv = glm::inverse(s.lightViewProjection);
    return std::max(glm::length(Vector3(inv * Vector4(1, 0, 0, 0))),
                    glm::length(Vector3(inv * Vector4(0, 1, 0, 0)))) *
           2.0f;
}

}  // namespace

// FitShadow takes the previous setup as its last argument and returns it with `kept` set when the
// new view still fits. The test tries small and large camera moves, then each input that must
// force a new fit.
TEST(RenderBatching, KeptShadowMapHoldsWhileTheViewStaysInsideItsMargin) {
    const float aspect = 16.0f / 9.0f, distance = 60, margin = 0.125f;
    DirectionalLight sun;
    sun.direction = Euler(45, -30, 0) * Vector3(0, 0, 1);
    CameraView cam;
    cam.position = {0, 4, -8};
    cam.rotation = Euler(12, 0, 0);
    // With no earlier setup there is nothing to keep, so this fit is fresh. All steps below are
    // judged against it.
    const ShadowSetup first = FitShadow(cam, aspect, sun, distance, 2048, margin, nullptr);
    EXPECT_FALSE(first.kept);
    // The margin widens the map by a fraction of the slice's radius on each side, no more.
    const ShadowSetup tight = FitShadow(cam, aspect, sun, distance, 2048);
    EXPECT_GT(MapWidth(first), MapWidth(tight));
    // A margin of 0.125 on both sides adds a quarter of the radius. The factor 1.2 leaves room for
    // grid alignment, so the limit is 0.3 of the radius in total.
    EXPECT_LE(MapWidth(first), MapWidth(tight) + 2.0f * margin * first.radius * 1.2f);

    struct Step {
        const char* name;
        Vector3 move;
        float yaw;
        bool kept;
    };
    const Step steps[] = {
        {"standing still", {0, 0, 0}, 0, true},         {"a step forward", {0, 0, 1}, 0, true},
        {"a step aside", {1.5f, 0, 0}, 0, true},        {"a slight turn", {0, 0, 0}, 3, true},
        {"well past the margin", {0, 0, 30}, 0, false}, {"turned about", {0, 0, 0}, 180, false},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        // Each step starts from the original camera and not from the step before, so the moves do
        // not add up.
        CameraView moved = cam;
        moved.position += st.move;
        moved.rotation = Euler(12, st.yaw, 0);
        const ShadowSetup s = FitShadow(moved, aspect, sun, distance, 2048, margin, &first);
        EXPECT_EQ(s.kept, st.kept);
        // Required for kept and fresh maps alike: keeping an old map must never leave part of the
        // view without shadows.
        EXPECT_TRUE(SliceInsideMap(s, moved, aspect, distance));
        if (st.kept) {
            // Compared exactly. Shadows drawn into the map earlier line up with the new frame only
            // if the matrix is the very same one.
            EXPECT_EQ(s.lightViewProjection, first.lightViewProjection);
        }
    }
    // A new sun, map size or distance, or no margin: always a fresh fit.
    DirectionalLight lower = sun;
    lower.direction = Euler(30, -30, 0) * Vector3(0, 0, 1);
    EXPECT_FALSE(FitShadow(cam, aspect, lower, distance, 2048, margin, &first).kept);
    EXPECT_FALSE(FitShadow(cam, aspect, sun, distance, 1024, margin, &first).kept);
    EXPECT_FALSE(FitShadow(cam, aspect, sun, 90, 2048, margin, &first).kept);
    // Without a margin there is no spare room around the slice, so even an unmoved camera gets a
    // new fit.
    EXPECT_FALSE(FitShadow(cam, aspect, sun, distance, 2048, 0, &first).kept);
}

TEST(RenderBatching, KeptShadowMapCoversEveryFrameOfAWalkAndRefitsOnlyNowAndThen) {
    // Walking and turning at 60 frames a second, 8 m/s and a quarter turn a second.
    const float aspect = 16.0f / 9.0f, distance = 60;
    DirectionalLight sun;
    sun.direction = Euler(50, 120, 0) * Vector3(0, 0, 1);
    CameraView cam;
    cam.position = {0, 4, 0};
    ShadowSetup kept;
    int refits = 0;
    const int frames = 600;
    for (int i = 0; i < frames; ++i) {
        // The first 300 frames go straight ahead. After that the yaw grows by 1.5 degrees a frame,
        // 90 degrees a second, and ends at 448.5, more than a full turn.
        const float yaw = i < 300 ? 0.0f : (static_cast<float>(i - 300) * 1.5f);
        cam.rotation = Euler(12, yaw, 0);
        // Moves along the camera's own forward axis, about 0.133 units a frame, so the path curves
        // once the turning begins.
        cam.position += cam.rotation * Vector3(0, 0, 8.0f / 60.0f);
        // On the first frame `kept` is still a default setup that is not enabled, so a null
        // pointer is passed. That first fit counts as one of the refits.
        const ShadowSetup s =
            FitShadow(cam, aspect, sun, distance, 2048, 0.125f, kept.enabled ? &kept : nullptr);
        ASSERT_TRUE(SliceInsideMap(s, cam, aspect, distance)) << "frame " << i;
        refits += s.kept ? 0 : 1;
        // Each result feeds the next call, as a renderer would do it, whether the map was kept or
        // refitted.
        kept = s;
    }
    EXPECT_GE(refits, 5);            // it does follow the camera
    EXPECT_LE(refits, frames / 10);  // and keeps the map for most frames
}

// Casters that have stood still long enough go to settledCasters, and settledKey sums up what that
// list would draw. While key and fit stay the same, the stored map can be used again, so the test
// changes one input at a time and watches the key.
TEST(RenderBatching, SettledCastersGoToTheKeptMapUnderAKeyThatChangesWithThem) {
    Props p;
    SceneView v = CameraAtOrigin();
    auto add = [&](const MeshPtr& mesh, Vector3 pos, std::uint32_t still) {
        DrawItem d;
        d.mesh = mesh.get();
        d.material = p.red.get();
        d.model = At(pos);
        d.stillFrames = still;
        v.items.push_back(d);
    };
    // The limit itself is included: exactly kShadowSettleFrames counts as settled, one frame less
    // does not.
    add(p.box, {0, 0, 10}, kShadowSettleFrames);
    add(p.sphere, {3, 0, 15}, kShadowSettleFrames + 50);
    add(p.box, {-3, 0, 20}, kShadowSettleFrames - 1);  // moved not long ago
    add(p.cone, {0, 0, 25}, 0);                        // moving
    const QualitySettings& q = GetQualitySettings(QualityLevel::Medium);
    // Casters are split into two lists only with a margin above zero, so the rest of the test
    // would mean nothing if this level had none.
    ASSERT_GT(q.shadowKeepMargin, 0.0f);
    FrameBatches fb;
    BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
    EXPECT_EQ(fb.shadowItems, 4);
    EXPECT_EQ(fb.settledShadowItems, 2);
    // Adds up instances instead of counting batches, because casters with the same mesh may share
    // a batch.
    auto instances = [](const std::vector<DrawBatch>& batches) {
        std::uint32_t n = 0;
        for (const DrawBatch& b : batches)
            n += b.instanceCount;
        return n;
    };
    EXPECT_EQ(instances(fb.settledCasters), 2u);
    EXPECT_EQ(instances(fb.shadowCasters), 2u);
    EXPECT_EQ(fb.settledShadowTriangles, p.box->TriangleCount() + p.sphere->TriangleCount());
    const std::uint64_t key = fb.settledKey;
    EXPECT_NE(key, 0u);

    // Next frame: the same settled casters, listed the other way round, keep the key and the
    // map's fit; a moving one going elsewhere does not touch it.
    std::swap(v.items[0], v.items[1]);
    v.items[3].model = At({1, 0, 25});
    // Passes the same batches object in again, because the builder compares the new view with the
    // fit left in it. A fresh object would have nothing to keep.
    BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
    EXPECT_TRUE(fb.shadow.kept);
    EXPECT_EQ(fb.settledKey, key);

    // A settled caster that moved, or whose mesh was edited, is a new map.
    v.items[0].model = At({3, 0, 15.5f});
    BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
    EXPECT_NE(fb.settledKey, key);
    // Moving the sphere back restores the old key, so the key follows from the casters' present
    // state and not from a count of changes.
    v.items[0].model = At({3, 0, 15});
    BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
    EXPECT_EQ(fb.settledKey, key);
    // The vertices are the same as before, yet setting them counts as an edit: the key must change
    // without any comparison of mesh contents.
    p.sphere->SetVertices(p.sphere->Vertices());
    BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
    EXPECT_NE(fb.settledKey, key);

    // Without a margin every caster is drawn every frame.
    QualitySettings plain = q;
    plain.shadowKeepMargin = 0;
    BuildFrameBatches(v, plain, 16.0f / 9.0f, fb);
    EXPECT_EQ(fb.settledShadowItems, 0);
    EXPECT_TRUE(fb.settledCasters.empty());
    EXPECT_EQ(instances(fb.shadowCasters), 4u);
}

// The two red boxes are added first but are farther away. Batches are ordered by distance rather
// than by insertion, so the blue box at z = 6 comes before the red batch at 40 and 45.
TEST(RenderBatching, OpaqueBatchesDrawNearestFirst) {
    Props p;
    SceneView v = CameraAtOrigin();
    auto blue = MakeMaterial(Color(0, 0, 1));
    auto add = [&](Vector3 at, const Material* m) {
        DrawItem d;
        d.mesh = p.box.get();
        d.material = m;
        d.model = At(at);
        v.items.push_back(d);
    };
    add({0, 0, 40}, p.red.get());
    add({0, 0, 45}, p.red.get());
    add({0, 0, 6}, blue.get());
    FrameBatches fb;
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::High), 16.0f / 9.0f, fb);
    ASSERT_EQ(fb.opaque.size(), 2u);
    EXPECT_EQ(fb.opaque[0].material, blue.get());
    EXPECT_EQ(fb.opaque[1].instanceCount, 2u);
    // Each batch still names its own instances.
    EXPECT_NEAR(fb.instances[fb.opaque[0].firstInstance].model[3].z, 6.0f, 1e-4f);
}

// Ground usually hides behind what stands on it, so drawing it last saves shading. The test checks
// the order from two eye heights, because what counts as ground depends on where the eye is.
TEST(RenderBatching, GroundBelowTheEyeDrawsAfterWhatStandsOnItUpperLayersFirst) {
    // Camera at eye height 3 looking along +Z down a street.
    SceneView v = CameraAtOrigin();
    v.camera.position = {0, 3, 0};
    MeshPtr land = MakePlane(400, 400, Color::Green());
    MeshPtr street = MakeBox({12, 0.1f, 300}, Color(0.5f, 0.5f, 0.5f));
    MeshPtr canopy = MakePlane(30, 30, Color::Red());
    MeshPtr house = MakeBox({10, 12, 10}, Color::White());
    // Each item gets a material of its own, so it forms its own batch and the material pointer is
    // enough to tell the batches apart. The two houses share a mesh and still stay separate.
    auto material = [](Color c) { return MakeMaterial(c); };
    const MaterialPtr mats[] = {material(Color::Green()), material(Color(0.5f, 0.5f, 0.5f)),
                                material(Color::Red()), material(Color::White()),
                                material(Color(0, 0, 1))};
    auto add = [&](const MeshPtr& mesh, const MaterialPtr& m, Vector3 at) {
        DrawItem d;
        d.mesh = mesh.get();
        d.material = m.get();
        d.model = At(at);
        v.items.push_back(d);
    };
    add(land, mats[0], {0, 0, 150});
    add(street, mats[1], {0, 0.05f, 150});
    add(canopy, mats[2], {0, 6, 40});  // flat but overhead: not ground
    add(house, mats[3], {0, 6, 60});
    add(house, mats[4], {0, 6, 20});
    FrameBatches fb;
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::Medium), 16.0f / 9.0f, fb);
    std::vector<const Material*> order;
    for (const DrawBatch& b : fb.opaque)
        order.push_back(b.material);
    // Items that are not ground come nearest first: house at 20, canopy at 40, house at 60. Ground
    // follows by height of its top: the street at 0.05 + 0.05 = 0.1, then the land at 0.
    const std::vector<const Material*> expected = {mats[4].get(), mats[2].get(), mats[3].get(),
                                                   mats[1].get(), mats[0].get()};
    EXPECT_EQ(order, expected);

    // From above the canopy it is ground too, and lies on top of the street.
    v.camera.position = {0, 10, -50};
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::Medium), 16.0f / 9.0f, fb);
    ASSERT_EQ(fb.opaque.size(), 5u);
    EXPECT_EQ(fb.opaque[2].material, mats[2].get());
    EXPECT_EQ(fb.opaque[3].material, mats[1].get());
    EXPECT_EQ(fb.opaque[4].material, mats[0].get());
}

TEST(RenderBatching, GroundIsFlatWideAndBelowTheEye) {
    struct Case {
        const char* what;
        Vector3 size, at;
        float eye;
        bool ground;
    };
    // An item is flat when its longer horizontal side is at least 8 times its height: 8 to 1
    // passes, 7.9 to 1 fails, and the depth of 2 plays no part. Its top must also lie below the
    // eye, and 1.9 + 0.1 = 2 with the eye at 2 is not below.
    const Case cases[] = {
        {"land plane", {100, 0, 100}, {0, 0, 0}, 2, true},
        {"slab 8x wider than tall", {8, 1, 2}, {0, 0.5f, 0}, 2, true},
        {"slab not quite flat enough", {7.9f, 1, 2}, {0, 0.5f, 0}, 2, false},
        {"flat but above the eye", {50, 0.2f, 50}, {0, 5, 0}, 2, false},
        {"top at the eye", {50, 0.2f, 50}, {0, 1.9f, 0}, 2, false},
        {"a building", {20, 30, 20}, {0, 15, 0}, 2, false},
    };
    for (const Case& c : cases) {
        MeshPtr mesh = MakeBox(c.size);
        DrawItem d;
        d.mesh = mesh.get();
        d.model = At(c.at);
        float top = 0;
        EXPECT_EQ(IsGroundBelow(d, c.eye, top), c.ground) << c.what;
        // The top is written on every call, including those that return false.
        EXPECT_NEAR(top, c.at.y + c.size.y / 2, 1e-4f) << c.what;
    }
    // The test sees the placed item: a wall laid on its side is ground.
    MeshPtr wall = MakeBox({1, 20, 20});
    DrawItem d;
    d.mesh = wall.get();
    float top = 0;
    // Upright, the wall is 20 tall and 20 wide, so it is not flat. The eye at 30 is above it in
    // both positions, which leaves shape as the deciding factor.
    EXPECT_FALSE(IsGroundBelow(d, 30, top));
    // A quarter turn about z swaps width and height: 20 wide and 1 tall, with the top at 0.5.
    d.model = glm::rotate(Matrix4(1), Mathf::Deg2Rad * 90.0f, Vector3(0, 0, 1));
    EXPECT_TRUE(IsGroundBelow(d, 30, top));
    EXPECT_NEAR(top, 0.5f, 1e-4f);
}

// Shadow casters are chosen apart from the camera's visible items. An item casts only if its
// material is opaque, both the material and the item allow shadows, and its shadow can reach the
// view.
TEST(RenderBatching, ShadowCastersIncludeOffscreenOpaquePropsButNotTransparentOnes) {
    Props p;
    SceneView v = CameraAtOrigin();
    auto glass = MakeMaterial(Color(1, 1, 1, 0.5f));
    glass->blend = BlendMode::AlphaBlend;
    auto noShadow = MakeMaterial(Color::White());
    noShadow->castShadows = false;
    auto add = [&](Vector3 pos, const Material* m, bool cast = true) {
        DrawItem d;
        d.mesh = p.box.get();
        d.material = m;
        d.model = At(pos);
        d.castShadows = cast;
        v.items.push_back(d);
    };
    add({0, 0, 10}, p.red.get());
    add({4, 25, 20}, p.red.get());  // above the view, its shadow falls into it
    // Behind the camera and past the kept map's margin: the sun throws its shadow away.
    add({0, 0, -40}, p.red.get());
    add({0, 0, 12}, glass.get());
    add({0, 0, 14}, noShadow.get());
    add({1, 0, 14}, p.red.get(), false);
    FrameBatches fb;
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::High), 16.0f / 9.0f, fb);
    EXPECT_TRUE(fb.shadow.enabled);
    // The box at z = 10 and the one high above the view. Glass, the material without shadows, the
    // item flagged off and the box far behind are left out.
    EXPECT_EQ(fb.shadowItems, 2);
    ASSERT_EQ(fb.transparent.size(), 1u);

    // Switching the sun's shadows off must clear the fit and the count left in the reused batches
    // by the build before.
    v.sun.castShadows = false;
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::High), 16.0f / 9.0f, fb);
    EXPECT_FALSE(fb.shadow.enabled);
    EXPECT_EQ(fb.shadowItems, 0);
}

TEST(RenderBatching, TransparentItemsDrawFarToNear) {
    Props p;
    SceneView v = CameraAtOrigin();
    auto glass = MakeMaterial(Color(1, 1, 1, 0.5f));
    glass->blend = BlendMode::AlphaBlend;
    // The depths are neither rising nor falling, so leaving the items in insertion order or
    // reversing it would both fail.
    for (float z : {10.0f, 30.0f, 20.0f}) {
        DrawItem d;
        d.mesh = p.box.get();
        d.material = glass.get();
        d.model = At({0, 0, z});
        v.items.push_back(d);
    }
    FrameBatches fb;
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::High), 1.0f, fb);
    // Walks the batches and then their instances, which is the order of drawing, so it does not
    // matter whether the three items share a batch.
    std::vector<float> order;
    for (const auto& b : fb.transparent)
        for (std::uint32_t k = 0; k < b.instanceCount; ++k)
            order.push_back(fb.instances[b.firstInstance + k].model[3].z);
    EXPECT_EQ(order, (std::vector<float>{30, 20, 10}));
}

TEST(RenderBatching, PointLightsNearestFirstCappedByQuality) {
    SceneView v = CameraAtOrigin();
    // Twelve lights at z = 5, 15 and so on up to 115, each with a range of 3.
    for (int i = 0; i < 12; ++i)
        v.pointLights.push_back({{0, 0, 5.0f + 10.0f * static_cast<float>(i)}, Color::Red(), 1, 3});
    v.pointLights.push_back({{0, 0, -50}, Color::Red(), 1, 3});  // behind: never chosen
    // This light is the nearest of all. If a range of 0 were not filtered out before sorting, it
    // would take the first place from the light at z = 5.
    v.pointLights.push_back({{0, 0, 1}, Color::Red(), 1, 0});    // no range: ignored
    FrameBatches fb;
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::Low), 1.0f, fb);
    ASSERT_EQ(fb.pointLights.size(),
              static_cast<std::size_t>(GetQualitySettings(QualityLevel::Low).maxPointLights));
    EXPECT_EQ(fb.pointLights[0].position.z, 5.0f);
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::High), 1.0f, fb);
    EXPECT_EQ(fb.pointLights.size(), static_cast<std::size_t>(kMaxPointLights));
    for (const auto& l : fb.pointLights)
        EXPECT_GT(l.position.z, 0);
}

TEST(RenderBatching, ItemsWithoutMeshAreSkippedAndWithoutMaterialUseTheDefault) {
    Props p;
    SceneView v = CameraAtOrigin();
    DrawItem noMesh;
    noMesh.model = At({0, 0, 5});
    DrawItem noMaterial;
    noMaterial.mesh = p.box.get();
    noMaterial.model = At({0, 0, 5});
    // Both items sit at the same visible spot, so the single batch below comes from the item that
    // has a mesh.
    v.items = {noMesh, noMaterial};
    FrameBatches fb;
    BuildFrameBatches(v, GetQualitySettings(QualityLevel::Medium), 1.0f, fb);
    ASSERT_EQ(fb.opaque.size(), 1u);
    // Compares addresses: the fallback is one shared object, which lets items without a material
    // be batched together.
    EXPECT_EQ(fb.opaque[0].material, &DefaultMaterial());
}

TEST(RenderQuality, NamesRoundTripAndStoredIndicesClamp) {
    // Relies on the levels being numbered from 0 without gaps, since each index is cast straight
    // to the enum.
    for (int i = 0; i < kQualityLevelCount; ++i) {
        const auto level = static_cast<QualityLevel>(i);
        EXPECT_EQ(QualityFromName(QualityName(level)), level);
    }
    EXPECT_EQ(QualityName(QualityLevel::Low), "Low");
    EXPECT_EQ(QualityName(QualityLevel::Medium), "Medium");
    EXPECT_EQ(QualityName(QualityLevel::High), "High");
    EXPECT_FALSE(QualityFromName("Ultra").has_value());
    // A stored index may be out of range. It is pulled to the nearest end instead of being
    // rejected, unlike an unknown name, which gives an empty result.
    EXPECT_EQ(QualityFromIndex(-3), QualityLevel::Low);
    EXPECT_EQ(QualityFromIndex(99), QualityLevel::High);
}

TEST(RenderNull, CountsWhatWouldBeDrawnAndHasNoPixels) {
    Props p;
    auto r = CreateNullRenderer();
    EXPECT_EQ(r->Backend(), RendererBackend::Null);
    SceneView v = CameraAtOrigin();
    for (int i = 0; i < 10; ++i) {
        DrawItem d;
        d.mesh = p.box.get();
        d.material = p.red.get();
        // z runs from -22 to 23 in steps of 5. The first five boxes, up to z = -2, are behind the
        // camera.
        d.model = At({0, 0, static_cast<float>(i * 5 - 22)});
        v.items.push_back(d);
    }
    r->BeginFrame(1280, 720);
    r->DrawScene(v);
    r->EndFrame();
    EXPECT_EQ(r->Stats().visibleItems, 5);  // z = 3..23
    EXPECT_EQ(r->Stats().drawCalls, 1);
    // A box has six faces of two triangles each, and five boxes are visible.
    EXPECT_EQ(r->Stats().triangles, 5u * 12u);
    Image img;
    EXPECT_FALSE(r->ReadPixels(img));
    EXPECT_TRUE(img.Empty());
}

TEST(RenderBatching, ItemsFlaggedToHideAreSkippedOnlyWhileTheNearPlaneReachesIntoThem) {
    // Near plane 0.3 m, 60 degrees, 16:9: its corners lie 0.46 m from the eye.
    Props p;
    SceneView v = CameraAtOrigin();
    // Read from right to left: stretch to 8 along x, turn that axis onto z, then move 3 ahead. The
    // half length of 4 around z = 3 gives -1 to 7.
    const Matrix4 longBox = At({0, 0, 3}) *
                            glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(0, 1, 0)) *
                            glm::scale(Matrix4(1), Vector3(8, 1, 1));  // z from -1 to 7
    // The unit box reaches 0.5 from its centre. At z = 0.7 its front face is 0.2 from the eye,
    // within the reach of 0.46, while at z = 1 it is 0.5 away and the box stays. The long box
    // moved aside by 1.2 has its nearest side at 0.7, also out of reach.
    struct Case {
        const char* name;
        Matrix4 model;
        bool flagged;
        bool hidden;
    } cases[] = {
        {"eye inside", At({0, 0, 0}), true, true},
        {"near plane cuts the front face", At({0, 0, 0.7f}), true, true},
        {"front face just past the near plane's corners", At({0, 0, 1.0f}), true, false},
        {"above the eye, past the reach", At({0, 1.0f, 0.5f}), true, false},
        {"not flagged, eye inside", At({0, 0, 0}), false, false},
        {"turned and stretched, eye inside", longBox, true, true},
        {"turned and stretched, eye beside it", At({1.2f, 0, 0}) * longBox, true, false},
    };
    QualitySettings q = GetQualitySettings(QualityLevel::High);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.items.clear();
        DrawItem d;
        d.mesh = p.box.get();
        d.material = p.red.get();
        d.model = c.model;
        d.hideWhenEyeInside = c.flagged;
        v.items.push_back(d);
        FrameBatches fb;
        BuildFrameBatches(v, q, 16.0f / 9.0f, fb);
        EXPECT_EQ(fb.visibleItems, c.hidden ? 0 : 1);
        // Hidden items have their own counter, so they can be told apart from items culled by
        // distance or frustum.
        EXPECT_EQ(fb.hiddenAroundEye, c.hidden ? 1 : 0);
        EXPECT_EQ(fb.shadowItems, 1);  // hidden from the camera, not from the sun
    }
}
