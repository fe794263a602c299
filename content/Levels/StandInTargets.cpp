/*
 * Runs the life cycle of the yard's targets and builds their looks. A target dies through GetHit
 * or, for a coin, when the pig comes near in Update; both paths end in Report. Report tells the
 * hub, hides the model and starts Respawn, which waits, moves the target and restores its health.
 * Health at or below 0 is the shared sign that a target is out of play.
 */
#include "content/Levels/StandInTargets.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Player/Character.h"

namespace Content::Levels {
namespace {
using namespace Engine;
// The nearer building is centred at z = 18 and 2 deep, so its front is at 17; stopping at 13 keeps
// respawned targets clear of it.
constexpr float kYardOpenNorth = 13;
constexpr float kStrikeReach = 1.8f;
constexpr float kStrikeSeconds = 1.5f;
constexpr float kCoinReach =
    2.2f;  // beyond the bot's striking range, so driving up to one picks it

// The mesh is made with its colour, so the parts pass no material.
GameObject* Part(GameObject* parent, const std::string& name, Render::MeshPtr mesh,
                 const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<Render::MeshRenderer>(std::move(mesh), nullptr);
    return go;
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}
}  // namespace

void StandInTarget::Awake() {
    health = maxHealth;
}

// Walkers with attack damage strike, coins spin and wait to be picked up, and cars and harmless
// walkers do nothing.
void StandInTarget::Update() {
    if (IsDead())
        return;
    auto* pig = FindObjectOfType<Quorvale::Game::Character>();
    if (kind == Kind::Walker && attackDamage > 0 && pig && !pig->IsDead()) {
        // The cooldown also runs while the pig is out of reach, so the first strike lands as soon
        // as it steps close enough.
        attackCooldown -= Time::deltaTime();
        // Squared distances avoid a square root: the limit is 1.8 squared, or 3.24. A pig 1 unit
        // away on x and 1.5 on z gives 3.25 and is just missed.
        if (attackCooldown <= 0 &&
            SqrMagnitude(pig->Position() - Position()) < kStrikeReach * kStrikeReach) {
            attackCooldown = kStrikeSeconds;
            pig->GetHit(this, attackDamage);
        }
        return;
    }
    if (kind != Kind::Coin)
        return;
    transform()->Rotate(Vector3(0, 180 * Time::deltaTime(), 0));
    if (pig && SqrMagnitude(pig->Position() - Position()) < kCoinReach * kCoinReach) {
        // Health must drop to 0 before the report, or the hidden coin would be picked again in the
        // next frame.
        health = 0;
        Report();
    }
}

void StandInTarget::GetHit(Quorvale::Game::IDamagable* /*damager*/, float damage) {
    // Hits during the respawn wait are ignored, so one death is reported once.
    if (IsDead())
        return;
    // A coin loses all its health whatever the damage. Others may fall below 0: 20 health and two
    // hits of 12 leave -4, which still counts as dead.
    health -= kind == Kind::Coin ? health : damage;
    if (IsDead())
        Report();
}

void StandInTarget::Report() {
    ++reports;
    // Without a hub nothing is scored, but the target is still counted, hidden and respawned.
    if (auto* hub = Quorvale::Game::GameState::instance()) {
        switch (kind) {
            case Kind::Walker:
                hub->AddBotKilled(gameObject()->name());
                hub->AddScores(15);
                break;
            case Kind::Car:
                hub->AddCarDestroyed();
                hub->AddScores(10);
                break;
            case Kind::Coin:
                hub->GotCoin();
                hub->AddScores(5);
                break;
        }
    }
    // Only the model is hidden; the root stays active, as it carries this component and its
    // respawn routine.
    if (model)
        model->SetActive(false);
    StartCoroutine(Respawn());
}

Routine StandInTarget::Respawn() {
    co_await WaitSeconds(respawnSeconds);
    // Anywhere in the open yard, in front of the buildings along its north side.
    const float x = Random::Range(-yardHalfSize, yardHalfSize);
    const float z = Random::Range(-yardHalfSize, kYardOpenNorth);
    // The height is kept, so the target stays at the level it was placed on.
    transform()->SetPosition({x, transform()->position().y, z});
    // Restored health puts the target back in play for Update and GetHit.
    health = maxHealth;
    if (model)
        model->SetActive(true);
}

GameObject* MakeStandInTarget(Scene& scene, const std::string& name, StandInTarget::Kind kind,
                              const Vector3& at) {
    GameObject* root = GameObject::Create(name, &scene);
    root->transform()->SetPosition(at);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    auto* target = root->AddComponent<StandInTarget>();
    target->kind = kind;
    target->model = model;
    switch (kind) {
        case StandInTarget::Kind::Walker: {
            // Walkers differ only by their name: "Boss", "Police" or "Thug" anywhere in it selects
            // the look, and a name with none of them gives a plain pedestrian.
            const bool boss = Contains(name, "Boss");
            const bool officer = Contains(name, "Police");
            const bool thug = Contains(name, "Thug");
            const float width = boss ? 1.3f : (thug ? 0.85f : 0.6f);
            const float height = boss ? 2.3f : 1.7f;
            const Color shirt =
                officer ? Color(0.55f, 0.75f, 0.95f)
                        : (boss ? Color(0.35f, 0.2f, 0.45f)
                                : (thug ? Color(0.25f, 0.25f, 0.3f) : Color(0.95f, 0.75f, 0.3f)));
            Part(model, "Body",
                 Render::MakeRoundedBox({width, height * 0.6f, width * 0.6f}, 0.12f, 2, shirt),
                 {0, height * 0.35f, 0});
            Part(model, "Head", Render::MakeSphere(width * 0.35f, 12, 8, Color(0.96f, 0.8f, 0.66f)),
                 {0, height * 0.8f, 0});
            // Thugs and officers get the same cap shape in different colours.
            if (thug || officer)
                Part(model, "Cap",
                     Render::MakeCylinder(
                         width * 0.4f, 0.12f, 12,
                         officer ? Color(0.1f, 0.15f, 0.35f) : Color(0.8f, 0.15f, 0.15f)),
                     {0, height * 0.8f + width * 0.3f, 0});
            target->maxHealth = boss ? 60.0f : 20.0f;
            // A damage of 0 marks a pedestrian, which Update never lets strike.
            target->attackDamage = boss ? 8.0f : ((thug || officer) ? 4.0f : 0.0f);
            auto* box = root->AddComponent<BoxCollider>();
            box->SetSize({width, height, width});
            // Half the height as centre puts the box's foot at the root: 1.7 high gives 0.85.
            box->SetCenter({0, height * 0.5f, 0});
            break;
        }
        case StandInTarget::Kind::Car: {
            Part(model, "Body",
                 Render::MakeRoundedBox({1.5f, 0.8f, 2.4f}, 0.2f, 2, Color(0.2f, 0.55f, 0.85f)),
                 {0, 0.6f, 0});
            Part(model, "Cabin",
                 Render::MakeRoundedBox({1.3f, 0.6f, 1.3f}, 0.15f, 2, Color(0.56f, 0.76f, 0.91f)),
                 {0, 1.3f, -0.2f});
            target->maxHealth = 40;
            auto* box = root->AddComponent<BoxCollider>();
            // Short enough that a pig at its bumper is in striking range of its middle.
            box->SetSize({1.5f, 1.6f, 2.4f});
            box->SetCenter({0, 0.8f, 0});
            break;
        }
        case StandInTarget::Kind::Coin:
            // The disc is tipped by 90 degrees to stand on its edge, so turning about the vertical
            // axis shows its faces. It gets no collider, since Update picks it up by distance.
            Part(model, "Coin", Render::MakeCylinder(0.4f, 0.1f, 16, Color(1.0f, 0.82f, 0.12f)),
                 {0, 0.8f, 0})
                ->transform()
                ->SetLocalRotation(Euler(90, 0, 0));
            target->maxHealth = 1;
            target->respawnSeconds = 2;
            break;
    }
    return root;
}

}  // namespace Content::Levels
