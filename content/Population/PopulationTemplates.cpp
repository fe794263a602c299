/*
 * Turns the tuning values into object templates and wraps those templates in pools. Each builder
 * fills a root object with components; RegisterTemplates binds the builders to names, and AddPools
 * creates pool nodes that refer to the same names. The boss has no pool: PlaceBoss instantiates it
 * straight from its template. AddPools and PlaceBoss both register the templates first, so a
 * caller need not do it.
 */
#include "content/Population/PopulationTemplates.h"

#include <string>

#include "content/Common/ParticlePresets.h"
#include "content/Population/CarModels.h"
#include "content/Population/PersonAnimation.h"
#include "content/Population/PersonModel.h"
#include "content/Population/PopulationNames.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Foundation/Utils/Timer.h"
#include "game/Game/Population/Car.h"
#include "game/Game/Population/Enemy.h"
#include "game/Game/Population/EnemyBoss.h"
#include "game/Game/Population/Human.h"

namespace Content::Population {

using namespace Engine;
using namespace Quorvale::Game;

namespace {

// Holds just the name, the kind and the speed; size and mass come from ShapeOf(kind). A new row
// also needs its name in kCars, because AddPools and the traffic lists go by that array.
struct CarTuning {
    const char* name;
    CarKind kind;
    float speed;
};
constexpr CarTuning kCarTunings[] = {{kSedan, CarKind::Sedan, 6.5f},
                                     {kVan, CarKind::Van, 5.0f},
                                     {kTaxi, CarKind::Taxi, 7.5f},
                                     {kTruck, CarKind::Truck, 5.5f}};

void BuildCarTemplate(GameObject& root, const CarTuning& t) {
    const CarShape& shape = ShapeOf(t.kind);
    root.SetLayer(kCarLayer);
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(shape.mass);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.4f);
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize(shape.size);
    // The root's origin is at the underside of the car, so the box is lifted by half its height,
    // plus 0.02 to keep its bottom face clear of the road.
    box->SetCenter({0, shape.size.y / 2 + 0.02f, 0});
    BuildCar(root, t.kind);

    // The ram zone: a trigger a little larger than the body, at the front and the sides.
    GameObject* bumper = GameObject::Create("Bumper", root.scene());
    bumper->transform()->SetParent(root.transform(), false);
    bumper->SetLayer(kCarLayer);
    auto* zone = bumper->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    // It starts above the road so that it never pairs with the ground.
    const float zoneHeight = shape.size.y - 0.3f;
    zone->SetSize({shape.size.x + 0.5f, zoneHeight, shape.size.z + 0.8f});
    // A body 1.5 high gives a zone from 0.3 to 1.5. The shift of 0.2 along z makes it reach 0.6
    // past the front but only 0.2 past the rear, and it stands out 0.25 on each side. The shape
    // must be higher than 0.3, or the zone has no height.
    zone->SetCenter({0, 0.3f + zoneHeight / 2, 0.2f});

    auto* hum = root.AddComponent<AudioSource>();
    hum->clip = SoundLibrary::Get("engine");
    hum->loop = true;
    hum->playOnAwake = true;
    hum->volume = 0.22f;
    hum->spatialBlend = 1.0f;
    hum->minDistance = 3;
    hum->maxDistance = 35;

    auto* car = root.AddComponent<Car>();
    car->speed = t.speed;
    car->damping = 2.5f;
    // A wreck leaves at about 11 m/s away from the pig and upwards; the pig is knocked at
    // about 6 m/s (its mass is 2).
    car->destructionForce = shape.mass * 11;
    car->accidentForce = 12;
    car->onDestroyFx = kWreckFx;
    car->wreckSpin = shape.mass * 2.5f;
}

// The caller adds the fighter component to the root first and passes it in as its base class.
// Health, damage and the two ranges are set here; speed and sounds are left to the caller, which
// knows the concrete type.
void BuildPersonTemplate(GameObject& root, const PersonLook& look, const FighterTuning& tune,
                         StreetFighter& fighter) {
    const PersonRig::Build& b = look.build;
    root.SetLayer(kWalkerLayer);
    auto* body = root.AddComponent<Rigidbody>();
    // A kinematic body is not pushed by forces or contacts, which leaves the movement to the
    // NavMeshAgent added below.
    body->SetIsKinematic(true);
    body->SetMass(60);
    auto* capsule = root.AddComponent<CapsuleCollider>();
    const float h = b.Height();
    // Half the larger torso measure plus a margin: a torso 0.5 wide and 0.3 deep gives a radius of
    // 0.29.
    capsule->SetRadius(std::max(b.torsoWidth, b.torsoDepth) * 0.5f + 0.04f);
    capsule->SetHeight(h);
    capsule->SetCenter({0, h / 2, 0});
    BuildPerson(root, look);
    auto* agent = root.AddComponent<NavMeshAgent>();
    // The same torso gives the agent 0.33, a little more than the capsule. The cap of 0.6 takes
    // effect for torsos wider than 1.04.
    agent->SetRadius(std::min(0.6f, b.torsoWidth * 0.5f + 0.08f));
    agent->SetHeight(h);
    agent->SetAngularSpeed(420);
    agent->SetAcceleration(14);
    // Sidewalk crowds are sparse: the cheapest avoidance sampling is enough.
    agent->SetObstacleAvoidanceType(ObstacleAvoidanceType::LowQuality);
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(PersonAnimatorController(look.build));
    CullPersonPose(*animator, h);
    root.AddComponent<Quorvale::Utils::Timer>();
    fighter.health = tune.health;
    fighter.damage = tune.damage;
    fighter.attackRangeDist = tune.attackRange;
    fighter.pursueRangeDist = tune.pursueRange;
}

// The blast sits on the root and the smoke on a child, so that each has its own ParticleSystem and
// the smoke can start 0.8 higher. Both play on awake, so nothing else has to start them.
void BuildWreckFx(GameObject& root) {
    Render::ParticleSettings blast = Content::ParticlePresets::Explosion();
    root.AddComponent<Render::ParticleSystem>(blast)->playOnAwake = true;
    Render::ParticleSettings smoke = Content::ParticlePresets::Smoke();
    smoke.rate = 18;
    smoke.sizeStart = 0.8f;
    smoke.sizeEnd = 2.6f;
    smoke.colorStart = Color(0.22f, 0.22f, 0.24f, 0.6f);
    GameObject* s = GameObject::Create("Smoke", root.scene());
    s->transform()->SetParent(root.transform(), false);
    s->transform()->SetLocalPosition({0, 0.8f, 0});
    s->AddComponent<Render::ParticleSystem>(smoke)->playOnAwake = true;
}

// Registration and the pool nodes both build the template name here. If one side skipped the
// prefix, a pool would ask for a template that was not registered under that name.
std::string TemplateName(const char* poolName) {
    return std::string(kTemplatePrefix) + poolName;
}

}  // namespace

void RegisterTemplates() {
    GameObject::SetLayerName(kCarLayer, "Car");
    GameObject::SetLayerName(kWalkerLayer, "Walker");
    // The boss template stands for the whole set: once it exists, later calls return without
    // registering anything again. New templates belong below this check.
    if (Templates::Has(kBossTemplate))
        return;
    for (const CarTuning& t : kCarTunings)
        Templates::Register(TemplateName(t.name),
                            [t](GameObject& root) { BuildCarTemplate(root, t); });
    // The index is copied into the lambda, since the builder can run after the loop has ended. It
    // picks both the name and the look, so the order of kPedestrians must match that of
    // PedestrianLook.
    for (int i = 0; i < 3; ++i)
        Templates::Register(TemplateName(kPedestrians[i]), [i](GameObject& root) {
            auto* human = root.AddComponent<Human>();
            BuildPersonTemplate(root, PedestrianLook(i), kPedestrianTuning, *human);
            human->speed = kPedestrianTuning.speed;
            human->soundOnGetHit = {"humanHurt", "humanHurt2"};
            human->soundOnDie = {"humanDie", "humanDie2"};
        });
    Templates::Register(TemplateName(kThug), [](GameObject& root) {
        auto* enemy = root.AddComponent<Enemy>();
        BuildPersonTemplate(root, ThugLook(), kThugTuning, *enemy);
        enemy->speed = kThugTuning.speed;
        enemy->soundOnGetHit = {"enemyHurt", "enemyHurt2"};
        enemy->soundOnDie = {"enemyDie"};
    });
    // Registered under kBossTemplate as it stands, without TemplateName, because PlaceBoss and the
    // check above use that name directly.
    Templates::Register(kBossTemplate, [](GameObject& root) {
        auto* boss = root.AddComponent<EnemyBoss>();
        BuildPersonTemplate(root, BossLook(), kBossTuning, *boss);
        boss->speed = kBossTuning.speed;
        boss->soundOnGetHit = {"bossHurt", "bossHurt2"};
        boss->soundOnDie = {"bossDie"};
    });
    Templates::Register(TemplateName(kWreckFx), [](GameObject& root) { BuildWreckFx(root); });
}

// Appends to the manager's library and creates one only if there is none, so nodes added before
// are kept. Names are not checked for duplicates, so call it once per manager.
void AddPools(ObjectPoolManager& pool, int maxCars, int maxWalkers) {
    RegisterTemplates();
    if (!pool.m_poolLibrary)
        pool.m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    auto& nodes = pool.m_poolLibrary->Nodes();
    // The spawner draws a name at random, so each pool can be asked for its spawner's limit.
    for (const char* car : kCars)
        nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
            maxCars, car, ObjectTemplate{TemplateName(car)}));
    for (const char* walker : kPedestrians)
        nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
            maxWalkers, walker, ObjectTemplate{TemplateName(walker)}));
    // Thugs get a pool of the full walker limit as well: with the default of 30, even a street
    // where every walker drawn is a thug can be served.
    nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        maxWalkers, kThug, ObjectTemplate{TemplateName(kThug)}));
    nodes.push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        kWreckFxCount, kWreckFx, ObjectTemplate{TemplateName(kWreckFx)}));
}

// Returns null if the template yields no object, and then skips the renaming.
GameObject* PlaceBoss(Scene& s, const std::string& suffix, const Vector3& at, float yawDeg) {
    RegisterTemplates();
    (void)s;
    GameObject* boss = Templates::Instantiate(kBossTemplate, at, Euler(0, yawDeg, 0));
    if (boss)
        boss->SetName(std::string(kBossPrefix) + suffix);
    return boss;
}

}  // namespace Content::Population
