/*
 * Adds the common parts of a playable scene through separate calls that a scene builder strings
 * together. The camera mode is shared state read by both the lighting and the camera step, so it
 * has to be set before either runs. The pig from SpawnPlayer goes into AddMainCamera, and the
 * camera made there goes into WireLevelRun, which takes its view and its sound listener from it.
 */
#include "content/Common/PlayableScene.h"

#include "content/Common/PlayerControls.h"
#include "content/Pig/PigTemplate.h"
#include "content/Sounds/SceneSound.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerInput.h"

namespace Content {

using namespace Engine;

namespace {
// One value for the whole program, not one per scene: it stays in force for later scenes until it
// is set again.
CameraMode g_cameraMode = CameraMode::Follow;
}  // namespace

SceneLights AddLighting(Scene& scene, const SceneLook& look) {
    auto* env = GameObject::Create("Environment", &scene)->AddComponent<Render::RenderSettings>();
    Render::Environment& e = env->environment;
    // An unset colour leaves the environment's own default in place.
    if (look.skyTop)
        e.skyTop = *look.skyTop;
    if (look.skyHorizon)
        e.skyHorizon = *look.skyHorizon;
    if (look.skyBottom)
        e.skyBottom = *look.skyBottom;
    if (look.ambientSky)
        e.ambientSky = *look.ambientSky;
    if (look.ambientGround)
        e.ambientGround = *look.ambientGround;
    // Must come after the skyHorizon override above, or the fog would take the default horizon
    // colour instead of the scene's.
    e.fogColor = e.skyHorizon;
    e.fogStart = look.fogStart;
    e.fogEnd = look.fogEnd;
    if (g_cameraMode == CameraMode::Overview) {
        // Seen from high above the whole scene lies far away: keep it out of the fog.
        e.fogStart = look.fogStart * 4;
        // With the SceneLook defaults, fog from 45 to 140 becomes fog from 180 to 560.
        e.fogEnd = look.fogEnd * 4;
    }
    GameObject* sun = GameObject::Create("Sun", &scene);
    sun->transform()->SetRotation(Euler(look.sunEuler));
    auto* light = sun->AddComponent<Render::Light>();
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    light->shadows = true;
    light->shadowStrength = look.shadowStrength;
    return {env, light};
}

// Fills the library in a fixed order: the bazooka's pools, the level run's, then the caller's
// extras. The library is created here, so it must exist before the first add.
ObjectPoolManager* AddPoolManager(Scene& scene, const std::vector<PoolSpec>& extra) {
    GameObject* go = GameObject::Create(ObjectPoolManager::kObjectName, &scene);
    auto* pool = go->AddComponent<ObjectPoolManager>();
    pool->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    // A pool's name and its template's name are separate: the pool "BazookaBullet" is filled from
    // the template "BazookaRocket". PoolSpec lists name, template, size, while this helper takes
    // the size first.
    auto add = [&](int size, const std::string& name, const std::string& templ) {
        pool->m_poolLibrary->Nodes().push_back(
            std::make_shared<Hushwell::PoolLibraryNode>(size, name, ObjectTemplate{templ}));
    };
    add(8, "BazookaBullet", "BazookaRocket");
    add(12, "Explosion", "Explosion");
    LevelRun::AddGameplayPools(*pool->m_poolLibrary);
    for (const PoolSpec& p : extra)
        add(p.size, p.name, p.templateName);
    return pool;
}

// Callers must check for null before AddMainCamera, which takes the pig by reference. A pig
// lacking the Character or Bazooka component is still returned with its PlayerInput, but gets no
// on-screen controls.
GameObject* SpawnPlayer(Scene& scene, const Vector3& at, float yaw) {
    GameObject* pig = Templates::Instantiate(Pig::kTemplate, at, Euler(0, yaw, 0));
    if (!pig) {
        Log::Error("Scene '" + scene.name() + "': the pig template is missing; no player");
        return nullptr;
    }
    pig->SetName("Pig");
    pig->AddComponent<Quorvale::Game::PlayerInput>();
    auto* character = pig->GetComponent<Quorvale::Game::Character>();
    auto* bazooka = pig->GetComponent<Quorvale::Game::Bazooka>();
    if (character && bazooka)
        BuildPlayerControls(scene, *character, *bazooka);
    return pig;
}

CameraMode SceneCameraMode() {
    return g_cameraMode;
}

void SetSceneCameraMode(CameraMode mode) {
    g_cameraMode = mode;
}

// The match is exact and case-sensitive; any other text gives nullopt, so the caller decides what
// an unknown name means.
std::optional<CameraMode> CameraModeFromName(const std::string& name) {
    if (name == "follow")
        return CameraMode::Follow;
    if (name == "overview")
        return CameraMode::Overview;
    return std::nullopt;
}

GameObject* AddMainCamera(Scene& scene, GameObject& pig, const Vector3& offset,
                          const std::optional<CameraPose>& overview, std::uint32_t wallLayers) {
    GameObject* cam = GameObject::Create("Main Camera", &scene);
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Render::Camera>();
    camera->fieldOfView = 55;
    // Both the mode and a pose are needed; without a pose the scene falls through to the follow
    // camera. Returning here leaves out FollowCamera, so that component never moves the fixed
    // view.
    if (g_cameraMode == CameraMode::Overview && overview) {
        cam->transform()->SetPosition(overview->position);
        cam->transform()->LookAt(overview->lookAt);
        camera->farClipPlane = 2000;
        return cam;
    }
    auto* follow = cam->AddComponent<Render::FollowCamera>();
    follow->target = pig.transform();
    follow->offset = offset;
    follow->lookOffset = {0, 0.9f, 0};
    follow->positionSmoothing = 5;
    follow->rotationSmoothing = 8;
    if (wallLayers != 0)
        follow->keepClear = [wallLayers](const Vector3& lookAt, const Vector3& wanted) {
            constexpr float kRadius = 0.35f;
            const Vector3 to = wanted - lookAt;
            const float length = Magnitude(to);
            // Avoids dividing by a near-zero length when both points coincide.
            if (length < 1e-3f)
                return wanted;
            const Vector3 dir = to / length;
            for (const RaycastHit& hit : Physics::SphereCastAll(
                     lookAt, kRadius, dir, length, LayerMask(static_cast<int>(wallLayers)),
                     QueryTriggerInteraction::Ignore))
                if (hit.distance > 0)  // a wall the look point already touches is behind it
                    return lookAt + dir * hit.distance;
            return wanted;
        };
    // Starts the camera near the pig, so the smoothed follow need not travel from the new object's
    // default position. The pig's yaw is not applied to this first offset.
    cam->transform()->SetPosition(pig.transform()->position() + offset);
    return cam;
}

LevelRun::LevelRunObjects WireLevelRun(Scene& scene, Quorvale::Game::Character& player,
                                       GameObject* camera, LayerMask groundMask,
                                       const Pickups::SpawnerTuning& tuning) {
    // A null camera is allowed here and gives the level run a null view.
    Render::Camera* view = camera ? camera->GetComponent<Render::Camera>() : nullptr;
    LevelRun::LevelRunObjects run =
        LevelRun::AddLevelRun(scene, player, view, groundMask, nullptr, tuning);
    AddSceneSound(scene, camera);
    return run;
}

}  // namespace Content
