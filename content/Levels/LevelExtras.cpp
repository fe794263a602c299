/*
 * Builds the flight rings and targets that one level adds to its scene. AddLevelExtras links the
 * rings into a chain, each holding the next as nextCircle, with every ring after the first
 * inactive. It then places the officers and bosses and gathers their components in one entry,
 * which goes to a SceneLevelTargets on an arrow above the player. The counts it returns cover what
 * was really placed, so a target that fails is logged and skipped while the rest of the level
 * still gets built.
 */
#include "content/Levels/LevelExtras.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/Police/PoliceNames.h"
#include "content/Police/PoliceTemplates.h"
#include "content/Population/PopulationTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game/Levels/LevelCircle.h"
#include "game/Game/Levels/SceneLevelTargets.h"
#include "game/Game/Police/PoliceEnemy.h"
#include "game/Game/Population/EnemyBoss.h"

namespace Content::Levels {
namespace {

using namespace Engine;

constexpr int kRingSegments = 20;
constexpr float kTube = 0.28f;
const Color kRingGold(1.0f, 0.78f, 0.22f);
const Color kRingInner(1.0f, 0.93f, 0.55f);
const Color kArrowPink(0.96f, 0.45f, 0.66f);

// The mesh is built on the first call and kept in a static, so the rings share one copy.
Render::MeshPtr RingMesh() {
    static const Render::MeshPtr mesh = [] {
        Render::MeshBuilder b;
        // Twenty segments give a step of 18 degrees. A box touching the hoop at radius 3 needs 2 *
        // 3 * tan(9 degrees), about 0.95, to meet its neighbours along the tube's middle; the
        // extra 0.04 makes them overlap there.
        const float step = 2.0f * 3.14159265f / kRingSegments;
        // Chunky segments around the hoop, alternating two golds so the turn reads in flight.
        const float length = 2.0f * kFlightRingRadius * std::tan(step / 2) + 0.04f;
        for (int i = 0; i < kRingSegments; ++i) {
            const float a = step * static_cast<float>(i);
            Matrix4 xf(1);
            // glm multiplies on the right, so the box is first moved out along x and then turned
            // about z. That order keeps its long y side along the hoop; swapped, the boxes would
            // all keep the same upright direction.
            xf = glm::rotate(xf, a, Vector3(0, 0, 1));
            xf = glm::translate(xf, Vector3(kFlightRingRadius, 0, 0));
            b.Box({kTube * 2, length, kTube * 2}, i % 2 ? kRingGold : kRingInner, xf);
        }
        return b.Build("FlightRing");
    }();
    return mesh;
}

Render::MeshPtr ArrowMesh() {
    static const Render::MeshPtr mesh = [] {
        Render::MeshBuilder b;
        // Points along +z: a shaft and a cone head.
        b.Box({0.18f, 0.12f, 0.7f}, kArrowPink, glm::translate(Matrix4(1), Vector3(0, 0, -0.1f)));
        Matrix4 head = glm::translate(Matrix4(1), Vector3(0, 0, 0.45f));
        // The quarter turn about x carries the cone's +y axis onto +z, in line with the shaft.
        head = glm::rotate(head, glm::radians(90.0f), Vector3(1, 0, 0));
        b.Cone(0.3f, 0.45f, 10, kArrowPink, head);
        return b.Build("LevelTargetArrow");
    }();
    return mesh;
}

// Strength scales each colour channel: the ring gold at 0.6 gives an emissive of 0.6, 0.468 and
// 0.132.
Render::MaterialPtr Glow(const Color& c, float strength) {
    auto m = Render::MakeMaterial(Color::White());
    m->emissive = Color(c.r * strength, c.g * strength, c.b * strength);
    m->castShadows = false;
    return m;
}

}  // namespace

GameObject* MakeFlightRing(Scene& scene, const std::string& name) {
    GameObject* ring = GameObject::Create(name, &scene);
    ring->AddComponent<Render::MeshRenderer>(RingMesh(), Glow(kRingGold, 0.6f));
    // The hole, as deep as a jetpack flies in a frame or two, so a pass is never missed.
    auto* trigger = ring->AddComponent<BoxCollider>();
    // With a radius of 3 the trigger is 5.1 wide and high, inside the hoop's 6 m width, and 2 deep
    // along the flight direction.
    trigger->SetSize({kFlightRingRadius * 1.7f, kFlightRingRadius * 1.7f, 2.0f});
    trigger->SetIsTrigger(true);
    return ring;
}

// Rings are placed even without a player, and so are the targets; a null player only leaves out
// the arrow. levelIndex must not be negative once there are targets, as it sizes and indexes
// targetsForLevel.
LevelExtrasPlaced AddLevelExtras(Scene& scene, const LevelExtras& extras, int levelIndex,
                                 Transform* player) {
    LevelExtrasPlaced placed;
    // Rings: each faces the way from the one before, and the first the way to the second.
    Quorvale::Data::Levels::LevelCircle* previous = nullptr;
    for (std::size_t i = 0; i < extras.rings.size(); ++i) {
        const Vector3 at = extras.rings[i];
        // A ring looks towards the next one, the last keeps the direction it is reached from, and
        // a lone ring faces +z. With rings at (0,5,0), (10,5,0) and (10,5,8) the first faces +x
        // and the other two face +z.
        Vector3 along = i + 1 < extras.rings.size() ? extras.rings[i + 1] - at
                        : i > 0                     ? at - extras.rings[i - 1]
                                                    : Vector3(0, 0, 1);
        // Dropping the height keeps the hoops upright when the chain climbs or dives.
        along.y = 0;
        // Two rings straight above each other leave no direction after the flattening, and LookAt
        // needs one.
        if (glm::length(along) < 1e-3f)
            along = {0, 0, 1};
        GameObject* ring = MakeFlightRing(scene, "FlightRing_" + std::to_string(i));
        ring->transform()->SetPosition(at);
        ring->transform()->LookAt(at + along);
        auto* circle = ring->AddComponent<Quorvale::Data::Levels::LevelCircle>();
        circle->lastCircle = i + 1 == extras.rings.size();
        // The link is set from the later ring, since the next ring does not exist yet when a ring
        // is made.
        if (previous)
            previous->nextCircle = ring;
        previous = circle;
        if (i == 0)
            placed.firstRing = ring;
        else
            ring->SetActive(false);
        ++placed.rings;
    }

    if (extras.targets.empty())
        return placed;
    Quorvale::Data::Levels::SceneLevelTargets::LevelTarget entry;
    for (std::size_t i = 0; i < extras.targets.size(); ++i) {
        const LevelTargetSpec& t = extras.targets[i];
        // The number counts officers and bosses together: an officer followed by a boss become
        // _Target0 and Target1. A target that fails leaves a gap in the numbers.
        const std::string n = std::to_string(i);
        if (t.kind == LevelTargetSpec::Kind::Officer) {
            GameObject* officer = Police::PlacePostedOfficer(
                std::string(Police::kOfficer) + "_Target" + n, t.position, t.yaw);
            // One null check covers both a failed placement and an object without the expected
            // component.
            auto* unit = officer ? officer->GetComponent<Quorvale::Game::PoliceEnemy>() : nullptr;
            if (!unit) {
                Log::Error("Level " + std::to_string(levelIndex) +
                           ": a target officer could not be placed");
                continue;
            }
            entry.targets.emplace_back(unit);
            ++placed.officers;
        } else {
            GameObject* boss = Population::PlaceBoss(scene, "Target" + n, t.position, t.yaw);
            auto* unit = boss ? boss->GetComponent<Quorvale::Game::EnemyBoss>() : nullptr;
            if (!unit) {
                Log::Error("Level " + std::to_string(levelIndex) +
                           ": a target boss could not be placed");
                continue;
            }
            entry.targetsEnemyBoss.emplace_back(unit);
            ++placed.bosses;
        }
    }
    // Without a target that was really placed the arrow would have nothing to point at.
    if (!player || (entry.targets.empty() && entry.targetsEnemyBoss.empty()))
        return placed;
    // The arrow floats over the pig's head; the pointer turns it in world space.
    GameObject* arrow = GameObject::Create("LevelTargetArrow", &scene);
    arrow->transform()->SetParent(player, false);
    arrow->transform()->SetLocalPosition({0, 2.7f, 0});
    auto* renderer = arrow->AddComponent<Render::MeshRenderer>(ArrowMesh(), Glow(kArrowPink, 0.5f));
    auto* pointer = arrow->AddComponent<Quorvale::Data::Levels::SceneLevelTargets>();
    pointer->playerTransform = player;
    pointer->arrowRenderer = renderer;
    pointer->levelIndex = levelIndex;
    // The pointer looks its entry up by level index, so the lower slots are filled with empty
    // entries: level 4 gives five entries, of which the last holds the targets.
    pointer->targetsForLevel.resize(static_cast<std::size_t>(levelIndex) + 1);
    pointer->targetsForLevel[static_cast<std::size_t>(levelIndex)] = std::move(entry);
    placed.arrow = arrow;
    return placed;
}

}  // namespace Content::Levels
