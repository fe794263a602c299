/*
 * Fills a district scene with traffic, a boss, a recorder and police. It first scans the scene for
 * the pool manager and the path groups, then adds the pools and hands the groups to AddTraffic,
 * and afterwards picks the boss's place from the sidewalk points. Without a pool manager it logs a
 * warning and returns before any of these are added.
 */
#include "content/Population/DistrictPopulation.h"

#include <vector>

#include "content/Police/DistrictPolice.h"
#include "content/Population/PopulationRecorder.h"
#include "content/Population/PopulationTemplates.h"
#include "content/Population/PopulationTraffic.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Foundation/Utils/PathPointSpawner.h"

namespace Content::Population {

using namespace Engine;
using Quorvale::Utils::PathPointSpawner;

namespace {
// The boss waits this far from the start at least, so that a run does not open with it.
constexpr float kBossAwayFromStart = 45;
}  // namespace

DistrictPopulation AddDistrictPopulation(Scene& s, const std::string& bossSuffix, int groundMask) {
    DistrictPopulation out;
    RegisterTemplates();
    RegisterPopulationSummary();
    std::vector<PathPointSpawner*> lanes, walks;
    ObjectPoolManager* pool = nullptr;
    for (const auto& go : s.objects()) {
        // Keeps the first manager found.
        if (!pool)
            pool = go->GetComponent<ObjectPoolManager>();
        auto* group = go->GetComponent<PathPointSpawner>();
        if (!group || group->objects.empty())
            continue;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix: "Lanes2" passes, "OldLanes" does not.
        if (go->name().rfind("Lanes", 0) == 0)
            lanes.push_back(group);
        else if (go->name().rfind("Sidewalks", 0) == 0)
            walks.push_back(group);
    }
    if (!pool) {
        Log::Warning("Population: scene '" + s.name() + "' has no pool manager; no traffic");
        return out;
    }
    AddPools(*pool);
    // Missing groups only cause a warning; the setup goes on with what there is.
    if (lanes.empty() || walks.empty())
        Log::Warning("Population: scene '" + s.name() + "' has " + std::to_string(lanes.size()) +
                     " lane and " + std::to_string(walks.size()) + " sidewalk groups");
    AddTraffic(s, lanes, walks, groundMask);
    out.traffic = 2;

    // The boss: on the sidewalk point nearest the middle of the district that is well away
    // from the player's start.
    GameObject* player = GameObject::FindWithTag("Player");
    // Without a player the origin stands in for the start.
    const Vector3 start = player ? player->transform()->position() : Vector3(0);
    const Transform* spot = nullptr;
    float best = 1e30f;
    for (const PathPointSpawner* g : walks)
        for (const auto& t : g->objects) {
            const Transform* p = t.get();
            if (!p || glm::distance(p->position(), start) < kBossAwayFromStart)
                continue;
            // Ranks by distance from the origin, ignoring height. With the start at x = 40, a
            // point at x = 10 is only 30 m away and drops out, while x = -10 is 50 m away and
            // scores 10.
            const float d = glm::length(Vector2(p->position().x, p->position().z));
            if (d < best) {
                best = d;
                spot = p;
            }
        }
    if (!spot) {
        Log::Warning("Population: scene '" + s.name() + "' has no sidewalk for a boss");
    } else {
        const Vector3 at = spot->position();
        Vector3 face = start - at;
        face.y = 0;
        // Turns the boss towards the start. Yaw 0 faces +Z, hence x before z: a start due +X gives
        // 90 degrees.
        const float yaw = std::atan2(face.x, face.z) * Mathf::Rad2Deg;
        out.boss = PlaceBoss(s, bossSuffix, at, yaw);
    }
    GameObject::Create("PopulationRecorder", &s)->AddComponent<PopulationRecorder>();
    Content::Police::AddDistrictPolice(s, groundMask);
    return out;
}

}  // namespace Content::Population
