/*
 * Builds the police units and their wreck effect from code and wires them into pools and a
 * controller. RegisterTemplates ties template names to the builder functions, AddPools registers
 * them and then adds pool nodes that refer to those names, and PlacePostedOfficer uses the
 * officer's builder without a pool. AddPoliceController copies the settings and the star table
 * into a new controller. The unit names in the star table are the pool names, so the two must stay
 * the same.
 */
#include "content/Police/PoliceTemplates.h"

#include "content/Common/ParticlePresets.h"
#include "content/Police/OfficerAnimation.h"
#include "content/Police/PoliceModels.h"
#include "content/Police/PoliceNames.h"
#include "content/Population/PersonAnimation.h"
#include "content/Population/PopulationNames.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Foundation/Utils/Timer.h"
#include "game/Game/Police/PoliceController.h"
#include "game/Game/Police/PoliceEnemy.h"
#include "game/Game/Police/PoliceEnemyCar.h"
#include "game/Game/Police/PoliceLights.h"

namespace Content::Police {

using namespace Engine;
using namespace Quorvale::Game;
namespace Pop = Content::Population;

namespace {

// The prefix keeps template names apart from pool names: PoliceOfficer becomes
// Police/PoliceOfficer. Registration and pool nodes both go through here, so they agree.
std::string TemplateName(const char* poolName) {
    return std::string(kTemplatePrefix) + poolName;
}

// Serves both the pooled and the posted officer, so a change here reaches both. Collider and agent
// sizes come from the build of the person rig and follow the look when it changes.
void BuildOfficerTemplate(GameObject& root) {
    const Content::PersonRig::Build& b = OfficerLook().build;
    root.SetLayer(Pop::kWalkerLayer);
    auto* body = root.AddComponent<Rigidbody>();
    // Kinematic, so physics forces do not push the officer about while the agent steers.
    body->SetIsKinematic(true);
    body->SetMass(70);
    auto* capsule = root.AddComponent<CapsuleCollider>();
    const float h = b.Height();
    // Half the wider torso side plus a 4 cm margin: a torso 0.5 wide and 0.3 deep gives 0.29.
    capsule->SetRadius(std::max(b.torsoWidth, b.torsoDepth) * 0.5f + 0.04f);
    capsule->SetHeight(h);
    // Half the height up, which puts the capsule's lower end at the root's y = 0, at the feet.
    capsule->SetCenter({0, h / 2, 0});
    GameObject* muzzle = BuildOfficer(root);
    auto* agent = root.AddComponent<NavMeshAgent>();
    // Capped at 0.6 so that a broad build can still use narrow paths; a torso 0.5 wide gives 0.33,
    // and the cap takes over above 1.04.
    agent->SetRadius(std::min(0.6f, b.torsoWidth * 0.5f + 0.08f));
    agent->SetHeight(h);
    agent->SetAngularSpeed(420);
    agent->SetAcceleration(14);
    agent->SetObstacleAvoidanceType(ObstacleAvoidanceType::LowQuality);
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(OfficerAnimatorController());
    Pop::CullPersonPose(*animator, h);
    root.AddComponent<Quorvale::Utils::Timer>();

    auto* officer = root.AddComponent<PoliceEnemy>();
    officer->health = kOfficerTuning.health;
    officer->damage = kOfficerTuning.damage;
    officer->attackRangeDist = kOfficerTuning.attackRange;
    officer->pursueRangeDist = kOfficerTuning.pursueRange;
    officer->speed = kOfficerTuning.speed;
    officer->attackTime = kOfficerTuning.attackTime;
    officer->shootSound = "gunshot";
    officer->soundOnGetHit = {"policeHurt"};
    officer->soundOnDie = {"policeDie"};
    // Without a muzzle no flash is built and shootLight is left unset.
    if (muzzle) {
        // The flash: a small warm light and a bright spark at the muzzle, off between shots.
        GameObject* flash = GameObject::Create("MuzzleFlash", root.scene());
        flash->transform()->SetParent(muzzle->transform(), false);
        auto* light = flash->AddComponent<Render::Light>();
        light->type = Render::Light::Type::Point;
        light->color = Color(1.0f, 0.8f, 0.45f);
        light->intensity = 3;
        light->range = 4;
        Render::ParticleSettings spark;
        spark.loop = true;
        // At 60 a second and at most 0.08 s of life, about five sparks are alive at once, well
        // under the limit of 16. Raising the rate or the lifetime may call for a higher limit.
        spark.rate = 60;
        spark.lifetimeMin = 0.04f;
        spark.lifetimeMax = 0.08f;
        spark.speedMin = 0.5f;
        spark.speedMax = 1.5f;
        spark.direction = {0, 0, 1};
        spark.sizeStart = 0.35f;
        spark.sizeEnd = 0.05f;
        spark.colorStart = Color(1.0f, 0.9f, 0.5f, 1.0f);
        spark.colorEnd = Color(1.0f, 0.4f, 0.1f, 0.0f);
        spark.maxParticles = 16;
        flash->AddComponent<Render::ParticleSystem>(spark)->playOnAwake = true;
        // Switched off last, once light and sparks are in place; the officer gets the whole object
        // as shootLight, so both go on and off together.
        flash->SetActive(false);
        officer->shootLight = flash;
    }
}

// Hangs a point light 0.1 above the light bar, at y = 1.82, and returns it so that the caller can
// hand it to PoliceLights.
Render::Light* LightBarLamp(GameObject& root, const char* name, float x, const Color& color) {
    GameObject* lamp = GameObject::Create(name, root.scene());
    lamp->transform()->SetParent(root.transform(), false);
    lamp->transform()->SetLocalPosition({x, kCruiserShape.lightBarHeight + 0.1f, -0.25f});
    auto* light = lamp->AddComponent<Render::Light>();
    light->type = Render::Light::Type::Point;
    light->color = color;
    light->intensity = 4;
    // Starts with no reach, so the lamp lights nothing until its range is raised; lightMaxRange
    // below gives PoliceLights the upper end.
    light->range = 0;
    return light;
}

// Puts together the body, the ram zone, the agent, the siren with its lights and the car's
// behaviour. The siren and lamps are created before PoliceLights takes its pointers to them.
void BuildCruiserTemplate(GameObject& root) {
    const CruiserShape& shape = kCruiserShape;
    root.SetLayer(Pop::kCarLayer);
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(shape.mass);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.4f);
    // While the body is kinematic, mass and drag have no effect on its motion; they matter once
    // this is switched off.
    body->SetIsKinematic(true);
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize(shape.size);
    // Lifted by 0.02, so the box runs from 0.02 to 1.77 and its underside does not rest on the
    // road.
    box->SetCenter({0, shape.size.y / 2 + 0.02f, 0});
    BuildCruiser(root);

    // The ram zone: larger than the body, starting above the road.
    GameObject* bumper = GameObject::Create("Bumper", root.scene());
    bumper->transform()->SetParent(root.transform(), false);
    // The layer set on the root does not cover a child made later, so it is set again here.
    bumper->SetLayer(Pop::kCarLayer);
    auto* zone = bumper->AddComponent<BoxCollider>();
    // A trigger reports overlaps without blocking, so the zone can reach past the solid box.
    zone->SetIsTrigger(true);
    const float zoneHeight = shape.size.y - 0.3f;
    zone->SetSize({shape.size.x + 0.6f, zoneHeight, shape.size.z + 1.0f});
    // The zone spans y 0.3 to 1.75. Shifted forward by 0.3, its 5.4 m length runs from z = -2.4 to
    // 3.0, against -2.2 to 2.2 for the body: 0.8 m spare in front, 0.2 m behind and 0.3 m on each
    // side.
    zone->SetCenter({0, 0.3f + zoneHeight / 2, 0.3f});

    auto* agent = root.AddComponent<NavMeshAgent>();
    // Slightly more than half the car's width of 1.85, so paths leave room at the sides but do not
    // account for its length.
    agent->SetRadius(1.0f);
    agent->SetHeight(shape.size.y);
    agent->SetAngularSpeed(200);
    agent->SetAcceleration(10);
    agent->SetObstacleAvoidanceType(ObstacleAvoidanceType::LowQuality);

    auto* siren = root.AddComponent<AudioSource>();
    siren->clip = SoundLibrary::Get("siren");
    siren->loop = true;
    // Fully positional, so the siren fades with distance between the two limits below.
    siren->spatialBlend = 1.0f;
    siren->minDistance = 6;
    siren->maxDistance = 70;

    auto* lights = root.AddComponent<PoliceLights>();
    lights->policeSiren = siren;
    lights->red = LightBarLamp(root, "LampRed", -0.3f, Color(1.0f, 0.12f, 0.15f));
    lights->blue = LightBarLamp(root, "LampBlue", 0.3f, Color(0.15f, 0.35f, 1.0f));
    lights->lightMaxRange = 7;
    lights->sirenVolume = 0.3f;

    auto* car = root.AddComponent<PoliceEnemyCar>();
    car->health = kCruiserTuning.health;
    car->damage = kCruiserTuning.damage;
    car->attackRangeDist = kCruiserTuning.attackRange;
    car->pursueRangeDist = kCruiserTuning.pursueRange;
    car->speed = kCruiserTuning.speed;
    // Scaled by mass, 55 * 11 = 605, so that a heavier cruiser would get the same acceleration
    // from it.
    car->force = shape.mass * 11;
    // About 7 m/s up and away for the pig (mass 2), a little more than a traffic car's knock.
    car->ramImpulse = 14;
    // This is the pool name, without the template prefix, and must match the effect's node in
    // AddPools.
    car->onDestroyFx = kMulticolorFx;
    car->soundOnGetHit = {"policeCarHit"};
    car->soundOnDie = {"policeCarWreck"};
}

// Bursts in the lights' and the city's colours with a plume of smoke.
void BuildMulticolorFx(GameObject& root) {
    // One burst per colour, so adding an entry adds 22 particles to a wreck; these five give 110.
    static constexpr Color kColors[] = {Color(1.0f, 0.15f, 0.2f, 1), Color(0.2f, 0.4f, 1.0f, 1),
                                        Color(1.0f, 0.85f, 0.2f, 1), Color(0.3f, 0.9f, 0.4f, 1),
                                        Color(0.8f, 0.4f, 1.0f, 1)};
    int i = 0;
    for (const Color& c : kColors) {
        Render::ParticleSettings s = Content::ParticlePresets::Explosion();
        s.burst = 22;
        s.sizeStart = 0.7f;
        s.colorStart = c;
        // The same colour with zero alpha, so a particle fades out without changing hue.
        s.colorEnd = Color(c.r, c.g, c.b, 0);
        s.spreadAngle = 70;
        s.speedMin = 4;
        s.speedMax = 10;
        s.maxParticles = 32;
        GameObject* part = GameObject::Create("Burst" + std::to_string(i++), root.scene());
        part->transform()->SetParent(root.transform(), false);
        part->transform()->SetLocalPosition({0, 1.0f, 0});
        part->AddComponent<Render::ParticleSystem>(s)->playOnAwake = true;
    }
    Render::ParticleSettings smoke = Content::ParticlePresets::Smoke();
    smoke.rate = 14;
    smoke.sizeStart = 0.8f;
    smoke.sizeEnd = 2.4f;
    smoke.colorStart = Color(0.22f, 0.22f, 0.26f, 0.55f);
    GameObject* s = GameObject::Create("Smoke", root.scene());
    s->transform()->SetParent(root.transform(), false);
    s->transform()->SetLocalPosition({0, 0.8f, 0});
    s->AddComponent<Render::ParticleSystem>(smoke)->playOnAwake = true;
}

// Row 0 is one star. Repeated names act as weights: if names are drawn evenly, two cruisers among
// three entries make two draws in three a cruiser.
const StarSetting kStars[5] = {
    {2, {kOfficer}},
    {4, {kOfficer, kOfficer, kCruiser}},
    {6, {kOfficer, kCruiser}},
    {9, {kOfficer, kCruiser, kCruiser}},
    {12, {kOfficer, kCruiser, kCruiser}},
};

}  // namespace

// Star 3 reads kStars[2]. Outside 1 to 5 the result is an empty row with a limit of 0; it is
// static, so the returned reference stays valid.
const StarSetting& StarTable(int star) {
    static const StarSetting none{0, {}};
    return star >= 1 && star <= 5 ? kStars[star - 1] : none;
}

void RegisterTemplates() {
    // The effect is registered last, so finding it means that the other templates are there too. A
    // new template has to go above it to keep this check true.
    if (Templates::Has(TemplateName(kMulticolorFx)))
        return;
    Templates::Register(TemplateName(kOfficer), BuildOfficerTemplate);
    Templates::Register(kPostedOfficerTemplate, BuildOfficerTemplate);
    Templates::Register(TemplateName(kCruiser), BuildCruiserTemplate);
    Templates::Register(TemplateName(kMulticolorFx), BuildMulticolorFx);
}

void AddPools(ObjectPoolManager& pool) {
    RegisterTemplates();
    // An existing library is kept and extended, so pools added by others survive. Calling this
    // twice would append the three nodes again; only the template registration guards itself.
    if (!pool.m_poolLibrary)
        pool.m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    auto& nodes = pool.m_poolLibrary->Nodes();
    nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        kOfficerPool, kOfficer, ObjectTemplate{TemplateName(kOfficer)}));
    nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        kCruiserPool, kCruiser, ObjectTemplate{TemplateName(kCruiser)}));
    nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        kFxPool, kMulticolorFx, ObjectTemplate{TemplateName(kMulticolorFx)}));
}

PoliceController* AddPoliceController(Scene& scene, const ControllerSettings& settings,
                                      PopupController* popup) {
    GameObject* go = GameObject::Create(kControllerObject, &scene);
    // Designer values are in place before the controller wakes.
    go->SetActive(false);
    auto* c = go->AddComponent<PoliceController>();
    c->spawnTime = settings.spawnTime;
    c->spawnMinRadius = settings.spawnMinRadius;
    c->spawnMaxRadius = settings.spawnMaxRadius;
    c->spawnDestroyRadius = settings.spawnDestroyRadius;
    c->dontSpawnIfCloserThen = settings.dontSpawnIfCloserThen;
    c->carLayerMask = settings.carLayerMask;
    c->raycastMask = settings.raycastMask;
    c->popup = popup;
    // The controller has a separate pair of fields per star, so a change to the number of rows in
    // kStars must be made here and in StarTable as well.
    c->oneStarEnemies = kStars[0].units;
    c->oneStarMaxObjectCount = kStars[0].maxObjects;
    c->twoStarEnemies = kStars[1].units;
    c->twoStarMaxObjectCount = kStars[1].maxObjects;
    c->threeStarEnemies = kStars[2].units;
    c->threeStarMaxObjectCount = kStars[2].maxObjects;
    c->fourStarEnemies = kStars[3].units;
    c->fourStarMaxObjectCount = kStars[3].maxObjects;
    c->fiveStarEnemies = kStars[4].units;
    c->fiveStarMaxObjectCount = kStars[4].maxObjects;
    go->SetActive(true);
    return c;
}

GameObject* PlacePostedOfficer(const std::string& name, const Vector3& at, float yawDeg) {
    // Lets a scene place officers even if AddPools has not run.
    RegisterTemplates();
    GameObject* officer = Templates::Instantiate(kPostedOfficerTemplate, at, Euler(0, yawDeg, 0));
    // A failed instantiation is passed on as null, so callers must check the result.
    if (officer)
        officer->SetName(name);
    return officer;
}

}  // namespace Content::Police
