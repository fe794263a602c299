/*
 * Assembles the player's pig on a root object: physics body and stats first, then the visible
 * model, then the components that point at the model's parts. The order in Build matters, because
 * parts are looked up by path under the root once BuildModel has made them, and the weapon zones
 * must hang on the head before the dress component collects them by name. RegisterTemplate hands
 * Build to the template registry as a callback, so the pig is put together when the template is
 * used.
 */
#include "content/Pig/PigTemplate.h"

#include "content/Data/CustomizationCatalogue.h"
#include "content/Destruction/Destructibles.h"
#include "content/Pig/PigAnimation.h"
#include "content/Pig/PigModel.h"
#include "content/Pig/PigRig.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterDamager.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Player/ChracterAnimator.h"
#include "game/Game/Player/Jetpack.h"
#include "game/Menu/Customization/PlayerCustomization.h"

namespace Content::Pig {

using namespace Engine;
using namespace Quorvale::Game;
using Quorvale::Menu::Customization::PlayerCustomization;

namespace {

// The new object copies its parent's layer at this moment, so a parent must have its final layer
// before children are added. Build sets the root's layer first for that reason.
GameObject* Child(Transform* parent, const std::string& name, const Vector3& local) {
    GameObject* go = GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent->gameObject()->layer());
    return go;
}

}  // namespace

// Runs from both RegisterTemplate and Build. Repeating it sets the same names and the same ignored
// pair again, so the order of the two callers does not matter.
void RegisterLayers() {
    GameObject::SetLayerName(kPlayerLayer, "Player");
    GameObject::SetLayerName(kRocketLayer, "Rocket");
    Physics::IgnoreLayerCollision(kPlayerLayer, kRocketLayer, true);
}

void Build(GameObject& root) {
    RegisterLayers();
    root.SetName("Pig");
    root.SetTag("Player");
    root.SetLayer(kPlayerLayer);
    Transform* t = root.transform();

    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetDrag(kDrag);
    // With rotation frozen, contacts cannot tip the pig over.
    body->SetConstraints(FreezeRotation);
    auto* capsule = root.AddComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along Z, the way the pig faces. Its centre is one radius up
    // (0.42), so the underside touches the ground at y = 0, and its height of 1.4 around z = 0.05
    // covers z from -0.65 to 0.75.
    capsule->SetDirection(2);
    capsule->SetRadius(0.42f);
    capsule->SetHeight(1.4f);
    capsule->SetCenter({0, 0.42f, 0.05f});

    auto* stats = root.AddComponent<CharacterStats>();
    stats->health = kHealth;
    stats->maxHealth = kHealth;
    stats->speed = kSpeed;
    stats->rotationSpeed = kRotationSpeed;
    stats->damage = kDamage;
    stats->jumpForce = kJumpForce;

    // The rig: named parts the clips animate, the visible model on them.
    const PigParts parts = BuildModel(root);
    Transform* bodyPart = t->Find(PigRig::kBody);
    // The melee zones and the dress lookup below both go through this pointer, so BuildModel must
    // have made Body/Head by now.
    Transform* head = t->Find(PigRig::kHead);

    auto* animator = root.AddComponent<Animator>();
    animator->SetController(PigAnimatorController());
    root.AddComponent<ChracterAnimator>();

    // Melee zones in front of the snout, one per weapon.
    CharacterDamager* firstZone = nullptr;
    // The zones share one place and differ in name, multiplier and active flag. At the rest poses
    // of PigRig.h the head is at z = 0.62, so a zone's centre is at 1.37 and its box reaches from
    // 0.82 to 1.92, just ahead of the body capsule's front at 0.75.
    for (const WeaponZone& w : kWeapons) {
        GameObject* zone = Child(head, w.name, {0, -0.1f, 0.75f});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({1.0f, 1.0f, 1.1f});
        auto* d = zone->AddComponent<CharacterDamager>();
        d->character = t;
        d->weaponMultiplierDamage = w.multiplier;
        zone->SetActive(w.active);
        if (!firstZone)
            firstZone = d;
    }

    // Jetpack: flames and a looping engine sound.
    auto* jetpack = root.AddComponent<Jetpack>();
    jetpack->force = kJetpackForce;
    jetpack->mode = ForceMode::Acceleration;
    GameObject* pack = t->Find("Body/Jetpack") ? t->Find("Body/Jetpack")->gameObject() : nullptr;
    // Without a Body/Jetpack part the component still exists and pushes, but gets no flames, sound
    // or pack object.
    if (pack) {
        for (auto* flame : PigFlames(*pack))
            jetpack->particles.emplace_back(flame);
        auto* sound = pack->AddComponent<AudioSource>();
        sound->clip = SoundLibrary::Get("jetpack");
        sound->loop = true;
        sound->volume = 0.6f;
        jetpack->jetpackSound = sound;
    }

    // Bazooka on the right shoulder; rockets leave from its muzzle.
    auto* bazooka = root.AddComponent<Bazooka>();
    if (Transform* gun = t->Find("Body/Bazooka")) {
        bazooka->bazookaGameObj = gun->gameObject();
        bazooka->muzzle = gun->Find("Muzzle");
    }
    bazooka->timeBazookaEnabled = 30;

    // Dressed from the customization catalogue; woken before the character, so that the
    // character takes the worn weapon's zone as its damager.
    auto* dress = root.AddComponent<PlayerCustomization>();
    for (auto* renderer : parts.skin)
        dress->playerSkinnedMeshRenderers.emplace_back(renderer);
    // A catalogue name with no zone under the head still adds a null entry, so position n in this
    // list stays position n in the catalogue.
    for (const std::string& zone : CustomizationCatalogue::Shared().weaponZones) {
        Transform* z = head->Find(zone);
        dress->weaponDamagerZones.emplace_back(z ? z->gameObject() : nullptr);
    }

    // Ground probes under the four feet.
    auto* character = root.AddComponent<Character>();
    // The probes hang on the root, not on the legs, so the clips that move the legs leave them
    // alone. Their x and z repeat the leg rest positions, and they sit 0.05 above the ground line.
    GameObject* probes = Child(t, "GroundProbes", {0, 0, 0});
    int i = 0;
    for (Vector3 p : {Vector3(-0.27f, 0.05f, 0.36f), Vector3(0.27f, 0.05f, 0.36f),
                      Vector3(-0.27f, 0.05f, -0.36f), Vector3(0.27f, 0.05f, -0.36f)})
        character->checkGroundPos.emplace_back(
            Child(probes->transform(), "Probe" + std::to_string(i++), p)->transform());
    // Every layer counts as ground except the player's, the rockets' and layer 2. Leaving out the
    // player layer keeps the probes from taking the pig's own colliders for ground.
    character->groundMask = ~((1 << kPlayerLayer) | (1 << kRocketLayer) | (1 << 2));
    character->jetpack = jetpack;
    character->bazooka = bazooka;
    if (pack)
        character->jetpackGameobject = pack;
    // Props it runs into fly off its snout.
    Destruction::AddPigDestroyer(root);
    (void)bodyPart;
    (void)firstZone;
}

void RegisterTemplate() {
    RegisterLayers();
    Templates::Register(kTemplate, [](GameObject& root) { Build(root); });
}

}  // namespace Content::Pig
