/*
 * Builds the street scene and its staged variants, all through BuildStreet, which differs between
 * them only by the moment it is given. It sets up templates and pools first, then the ground,
 * buildings and path loops, then navigation, the pig with its camera, and last the level kit,
 * traffic, police and boss. The loop half sizes from the header drive most of the geometry, so
 * road, sidewalks, spawn loops and the outer buildings stay aligned.
 */
#include "content/Population/StreetScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentRegistry.h"
#include "content/LevelRun/LevelRun.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Pig/PigTemplate.h"
#include "content/Police/DistrictPolice.h"
#include "content/Police/PoliceStage.h"
#include "content/Population/PathLoops.h"
#include "content/Population/PopulationNames.h"
#include "content/Population/PopulationRecorder.h"
#include "content/Population/PopulationTemplates.h"
#include "content/Population/PopulationTraffic.h"
#include "content/Population/StreetStage.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerInput.h"

namespace Content::Population {
namespace {

using namespace Engine;
using Render::MeshBuilder;

constexpr Color Hex(unsigned rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                 static_cast<float>(rgb & 0xff) / 255.0f);
}
constexpr Color kAsphalt = Hex(0x4a4f5a);
constexpr Color kLaneMark = Hex(0xf2f2e8);
constexpr Color kSidewalk = Hex(0xc9c3b6);
constexpr Color kKerb = Hex(0xa29c90);
constexpr Color kGrass = Hex(0x6fbf5a);
constexpr Color kGlass = Hex(0x8fc3e8);
constexpr Color kWalls[] = {Hex(0xe8a87c), Hex(0xf2d492), Hex(0x9ad0c2),
                            Hex(0xc3aed6), Hex(0xf6b6b6), Hex(0xb8d8a0)};
constexpr int kBuildingLayer = kObstacleLayer;
constexpr float kWorld = kStreetGroundHalf;

Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}
Color Darker(const Color& c) {
    return Color(c.r * 0.78f, c.g * 0.78f, c.b * 0.78f);
}

// A ring of width `w` centred on the square of half size `half`.
void Ring(MeshBuilder& b, float half, float w, float y, float h, const Color& c) {
    // The two sides along x run the full outer length and own the corners; the other two are
    // shortened by a width at each end so that the boxes do not overlap. For the road, with half
    // 26 and width 16, the long sides measure 68 and the short ones 36, covering 18 to 34 from the
    // centre.
    const float len = 2 * half + w;
    b.Box({len, h, w}, c, At({0, y, half}));
    b.Box({len, h, w}, c, At({0, y, -half}));
    b.Box({w, h, len - 2 * w}, c, At({half, y, 0}));
    b.Box({w, h, len - 2 * w}, c, At({-half, y, 0}));
}

void Ground(Scene& s) {
    GameObject* go = GameObject::Create("Ground", &s);
    go->SetLayer(kGroundLayer);
    // With a box 1 high this puts the walking surface at world height 0, which is 0.5 in the
    // mesh's own coordinates. The road, sidewalks and kerbs below are mesh only, so collision
    // stays flat.
    go->transform()->SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider>()->SetSize({2 * kWorld, 1, 2 * kWorld});
    MeshBuilder b;
    // Sunk by 0.001 so that the grass does not share a plane with the collider's top.
    b.Box({2 * kWorld, 1, 2 * kWorld}, kGrass, At({0, -0.001f, 0}));
    // The road ring and its dashed centre line.
    Ring(b, (kInnerLane + kOuterLane) / 2, 16, 0.5f, 0.02f, kAsphalt);
    // The 26 is the midpoint of the lane half sizes 23 and 29, written out here, so it must be
    // changed by hand if the lanes move.
    for (const Vector3& p : RectanglePath(26, 26, 4, false))
        b.Box({0.3f, 0.02f, 0.3f}, kLaneMark, At(p + Vector3(0, 0.515f, 0)));
    // Sidewalks with kerbs on both sides of the road, paving inside the block.
    Ring(b, kInnerWalk, 4, 0.5f, 0.04f, kSidewalk);
    Ring(b, kOuterWalk, 4, 0.5f, 0.04f, kSidewalk);
    // The sidewalks cover 15 to 19 and 33 to 37, overlapping the road by 1 on either side, and
    // show there because their tops are 0.01 higher. The kerbs mark those visible edges, at 19 and
    // 33.
    Ring(b, kInnerWalk + 2, 0.3f, 0.52f, 0.08f, kKerb);
    Ring(b, kOuterWalk - 2, 0.3f, 0.52f, 0.08f, kKerb);
    b.Box({2 * kInnerWalk - 4, 0.03f, 2 * kInnerWalk - 4}, Hex(0xd9c79a), At({0, 0.5f, 0}));
    go->AddComponent<Render::MeshRenderer>(b.Build("StreetGround"), nullptr)->castShadows = false;
    // A low wall round the edge keeps bodies on the map.
    for (int side = 0; side < 4; ++side) {
        GameObject* wall = GameObject::Create("EdgeWall" + std::to_string(side), &s);
        wall->SetLayer(kBuildingLayer);
        // Sides 0 and 1 run along x at the positive and negative z edges; sides 2 and 3 run along
        // z at the x edges.
        const bool alongX = side < 2;
        const float at = side % 2 ? -kWorld : kWorld;
        wall->transform()->SetPosition(alongX ? Vector3(0, 1.5f, at) : Vector3(at, 1.5f, 0));
        const Vector3 size = alongX ? Vector3(2 * kWorld, 3, 1) : Vector3(1, 3, 2 * kWorld);
        wall->AddComponent<BoxCollider>()->SetSize(size);
        wall->AddComponent<Render::MeshRenderer>(Render::MakeBox(size, kKerb), nullptr);
    }
}

// The centre is a point on the ground. The object is raised by half its height, so the collider
// and the mesh can both be centred on its origin.
void Building(Scene& s, const std::string& name, const Vector3& center, const Vector3& size,
              const Color& wall) {
    GameObject* go = GameObject::Create(name, &s);
    go->SetLayer(kBuildingLayer);
    go->SetTag("Building");
    go->transform()->SetPosition(center + Vector3(0, size.y / 2, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    MeshBuilder b;
    b.Box(size, wall);
    b.Box({size.x + 0.3f, 0.35f, size.z + 0.3f}, Darker(wall), At({0, size.y / 2, 0}));
    // One row of windows per full 3.2 of height: 9 gives two rows and 14 gives four. The minimum
    // of one keeps a low building from having none.
    const int floors = std::max(1, static_cast<int>(size.y / 3.2f));
    for (int f = 0; f < floors; ++f) {
        const float y = -size.y / 2 + 1.7f + 3.2f * static_cast<float>(f);
        // Columns start 1.5 from one edge and stop at least 1 short of the other: a wall 12 wide
        // gets four, at -4.5, -1.9, 0.7 and 3.3. The panes stand 0.06 proud of the wall so that
        // they are not hidden in it.
        for (float x = -size.x / 2 + 1.5f; x < size.x / 2 - 1; x += 2.6f)
            for (float sz : {-1.0f, 1.0f})
                b.Box({1.3f, 1.4f, 0.08f}, kGlass, At({x, y, sz * (size.z / 2 + 0.02f)}));
        for (float z = -size.z / 2 + 1.5f; z < size.z / 2 - 1; z += 2.6f)
            for (float sx : {-1.0f, 1.0f})
                b.Box({0.08f, 1.4f, 1.3f}, kGlass, At({sx * (size.x / 2 + 0.02f), y, z}));
    }
    go->AddComponent<Render::MeshRenderer>(b.Build(name), nullptr);
}

void Buildings(Scene& s) {
    int n = 0;
    for (const StreetBuilding& b : StreetBuildings()) {
        // The 6 must equal the number of colours in kWalls; the seventh building starts again with
        // the first colour.
        Building(s, "Building" + std::to_string(n), b.center, b.size, kWalls[n % 6]);
        ++n;
    }
}

void Lighting(Scene& s) {
    auto* env = GameObject::Create("Environment", &s)->AddComponent<Render::RenderSettings>();
    env->environment.fogStart = 60;
    env->environment.fogEnd = 170;
    GameObject* sun = GameObject::Create("Sun", &s);
    sun->transform()->SetRotation(Euler(48, -35, 0));
    auto* light = sun->AddComponent<Render::Light>();
    light->intensity = 0.95f;
    light->shadows = true;
    light->shadowStrength = 0.65f;
}

void BuildStreet(Scene& s, int moment);

// Pickups on the sidewalks and the square around the pig: health packs a little more often
// than in the arena, for a pig that the police wear down.
Pickups::SpawnerTuning StreetItems() {
    Pickups::SpawnerTuning t;
    // Repeated entries act as weights: of the nine, four are coins, three are health packs, and
    // the jet pack and the bazooka have one each.
    t.kinds = {Pickups::kCoin,       Pickups::kCoin,       Pickups::kCoin,
               Pickups::kCoin,       Pickups::kHealthPack, Pickups::kHealthPack,
               Pickups::kHealthPack, Pickups::kJetPack,    Pickups::kBazooka};
    t.maxCount = 10;
    t.spawnMinRadius = 6;
    t.spawnMaxRadius = 24;
    t.spawnDestroyRadius = 50;
    return t;
}

void Build(Scene& s) {
    BuildStreet(s, -1);
}

// moment: -1 none, else a StreetStage::Moment.
void BuildStreet(Scene& s, int moment) {
    EnsureLocalizationService(&s);
    Pig::RegisterLayers();
    RegisterTemplates();
    GameObject* poolGo = GameObject::Create(ObjectPoolManager::kObjectName, &s);
    // Idle instances wait on the sidewalk, where a walker handed out is on the mesh at once.
    poolGo->transform()->SetPosition({-20, 0, kOuterWalk});
    auto* pool = poolGo->AddComponent<ObjectPoolManager>();
    pool->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    AddPools(*pool);
    // The manager's library has to be complete before the manager starts, so the pools for
    // rockets, explosions and the level kit are appended here too.
    pool->m_poolLibrary->Nodes().push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        8, "BazookaBullet", ObjectTemplate{"BazookaRocket"}));
    pool->m_poolLibrary->Nodes().push_back(
        std::make_shared<Hushwell::PoolLibraryNode>(12, "Explosion", ObjectTemplate{"Explosion"}));
    LevelRun::AddGameplayPools(*pool->m_poolLibrary);
    Templates::Instantiate("SoundController", Vector3(0), Quaternion(1, 0, 0, 0));

    Lighting(s);
    Ground(s);
    Buildings(s);

    auto lanes =
        BuildLoop(s, "LanesInner", RectanglePath(kInnerLane, kInnerLane, 8, false), false, 4);
    auto outer =
        BuildLoop(s, "LanesOuter", RectanglePath(kOuterLane, kOuterLane, 8, true), false, 4);
    // Both lane loops go into one list because a single controller serves them, with one limit for
    // all cars.
    lanes.insert(lanes.end(), outer.begin(), outer.end());
    auto walks =
        BuildLoop(s, "SidewalksInner", RectanglePath(kInnerWalk, kInnerWalk, 6, false), true, 4);
    auto walksOut =
        BuildLoop(s, "SidewalksOuter", RectanglePath(kOuterWalk, kOuterWalk, 6, false), true, 4);
    walks.insert(walks.end(), walksOut.begin(), walksOut.end());

    NavigationWorld* nav = NavigationWorld::Of(s);
    // This is a copy: fields not changed here keep their current values, and the changes count
    // only once SetSettings hands them back, which must come before the build request.
    NavMeshBuildSettings settings = nav->settings();
    settings.walkableLayerMask = 1u << kGroundLayer;
    settings.agentRadius = 0.4f;
    nav->SetSettings(settings);
    nav->RequestBuild();

    GameObject* pig =
        Templates::Instantiate(Pig::kTemplate, kStreetPigStart, Euler(0, kStreetPigYaw, 0));
    // Without a pig the street, pools and path loops remain, but the camera, level kit, traffic,
    // police, boss and recorder are not created.
    if (!pig) {
        Log::Error("Street: the pig template is missing; the street has no player");
        return;
    }
    pig->SetName("Pig");
    pig->AddComponent<Quorvale::Game::PlayerInput>();
    GameObject* cam = GameObject::Create("Main Camera", &s);
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Render::Camera>();
    camera->fieldOfView = 55;
    auto* follow = cam->AddComponent<Render::FollowCamera>();
    follow->target = pig->transform();
    follow->offset = {0, 4.2f, -8};
    follow->lookOffset = {0, 1.0f, 0};
    follow->positionSmoothing = 5;
    follow->rotationSmoothing = 8;
    // Starts the camera where the follow offset would put it, at (-8, 4.25, 35), so that the
    // smoothing does not sweep it in from the origin at the start.
    cam->transform()->SetPosition(kStreetPigStart + Euler(0, kStreetPigYaw, 0) * follow->offset);

    // The same order as a district: the level kit, then the population and the police, which
    // link themselves to the kit's hub, wanted stars and floating texts.
    if (auto* character = pig->GetComponent<Quorvale::Game::Character>())
        LevelRun::AddLevelRun(s, *character, camera, 1 << kGroundLayer, nullptr, StreetItems());
    AddTraffic(s, lanes, walks, 1 << kGroundLayer);
    Content::Police::AddDistrictPolice(s, 1 << kGroundLayer);
    // The spot lies within the outer sidewalk's band, from -37 to -33 in x, and the yaw of 90
    // turns the boss towards the road.
    PlaceBoss(s, "Street", kStreetBossAt, 90);
    GameObject::Create("PopulationRecorder", &s)->AddComponent<PopulationRecorder>();
    // The scenes pass plain numbers, 0 for Fight and 1 for Wreck, so the order of the enumerators
    // in StreetStage::Moment must not change.
    if (moment >= 0)
        GameObject::Create("StreetStage", &s)->AddComponent<StreetStage>()->moment =
            static_cast<StreetStage::Moment>(moment);
}

void Register() {
    // The pig's template comes with the arena's registration.
    RegisterTemplates();
    SceneManager::RegisterScene(kStreetScene, Build);
    // The same street staged for a look: a fight with a thug, a car wrecked by the pig.
    SceneManager::RegisterScene("street-fight", [](Scene& s) { BuildStreet(s, 0); });
    SceneManager::RegisterScene("street-wreck", [](Scene& s) { BuildStreet(s, 1); });
    // At three stars, with police around the pig from the start.
    SceneManager::RegisterScene("street-police", [](Scene& s) {
        // The -1 leaves out StreetStage; the police stage is added on top of the complete street.
        BuildStreet(s, -1);
        GameObject::Create("PoliceStage", &s)->AddComponent<Content::Police::PoliceStage>();
    });
    RegisterPopulationSummary();
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace

std::vector<StreetBuilding> StreetBuildings() {
    std::vector<StreetBuilding> out;
    // The block inside the ring.
    const Vector3 inner[] = {{-8, 0, -8}, {8, 0, -8}, {-8, 0, 8}, {8, 0, 8}};
    const float heights[] = {9, 14, 11, 7};
    // Blocks of 12 centred at 8 reach from 2 to 14, which leaves an alley 4 wide between them and
    // stays clear of the inner sidewalk, which begins at 15.
    for (int i = 0; i < 4; ++i)
        out.push_back({inner[i], {12, heights[i], 12}});
    // A row beyond the outer sidewalk on each side, with an open square behind the pig.
    int n = 4;
    // The counter also advances for the slot that is skipped, so the gap does not shift the
    // heights of the buildings after it.
    for (int side = 0; side < 4; ++side)
        for (int k = -2; k <= 2; ++k, ++n) {
            if (side == 0 && k == 0)
                continue;
            const float along = 15.0f * static_cast<float>(k);
            const float far = kOuterWalk + 9;
            // Spreads the heights between 8 and 16 without random numbers, so the street is the
            // same on every run: n = 4 gives 9 and n = 5 gives 16.
            const float h = 8.0f + static_cast<float>((n * 7) % 9);
            const Vector3 c = side == 0   ? Vector3(along, 0, far)
                              : side == 1 ? Vector3(along, 0, -far)
                              : side == 2 ? Vector3(far, 0, along)
                                          : Vector3(-far, 0, along);
            // The 13 side runs along the road and leaves gaps of 2 at a spacing of 15. The depth
            // of 12 around 44 starts at 38, just beyond the sidewalk's edge at 37.
            out.push_back({c, side < 2 ? Vector3(13, h, 12) : Vector3(12, h, 13)});
        }
    return out;
}

}  // namespace Content::Population
