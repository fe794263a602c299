/*
 * Creates the two controllers that spawn pooled objects along the given path loops. Make sets up
 * what both need on creation; AddTraffic then gives each its own limit, clearance, layer and
 * names, and finally the spawn time and radii they share. The names are pool names, so the scene's
 * pool manager needs the pools from AddPools.
 */
#include "content/Population/PopulationTraffic.h"

#include "content/Population/PopulationNames.h"
#include "content/Population/PopulationTemplates.h"
#include "game/Game/Population/TrafficController.h"

namespace Content::Population {

using namespace Engine;
using Quorvale::Game::TrafficController;

namespace {
TrafficController* Make(Scene& s, const char* name,
                        const std::vector<Quorvale::Utils::PathPointSpawner*>& groups,
                        int groundMask) {
    auto* t = GameObject::Create(name, &s)->AddComponent<TrafficController>();
    for (auto* g : groups)
        t->spawners.emplace_back(g);
    t->raycastMask = groundMask;
    // The level kit's floating texts, when the kit is already in the scene.
    for (const auto& go : s.objects())
        if (auto* popup = go->GetComponent<Quorvale::Game::PopupController>()) {
            // The first popup controller found is taken. The search runs once, so a kit added
            // after this call is not linked.
            t->popup = popup;
            break;
        }
    return t;
}
}  // namespace

Traffic AddTraffic(Scene& s, const std::vector<Quorvale::Utils::PathPointSpawner*>& lanes,
                   const std::vector<Quorvale::Utils::PathPointSpawner*>& sidewalks, int groundMask,
                   const TrafficTuning& tune) {
    RegisterTemplates();
    Traffic out;
    out.cars = Make(s, kCarTraffic, lanes, groundMask);
    out.cars->maxObjectCount = tune.maxCars;
    out.cars->dontSpawnIfCloserThen = tune.carClearance;
    out.cars->carLayerMask = 1 << kCarLayer;
    for (const char* car : kCars)
        out.cars->movingObjectNames.emplace_back(car);

    out.walkers = Make(s, kWalkerTraffic, sidewalks, groundMask);
    out.walkers->maxObjectCount = tune.maxWalkers;
    out.walkers->dontSpawnIfCloserThen = tune.walkerClearance;
    // Despite the field's name this is the walkers' layer: their clearance is measured against
    // other walkers, not against cars.
    out.walkers->carLayerMask = 1 << kWalkerLayer;
    // Six pedestrians to one thug.
    for (int i = 0; i < 2; ++i)
        for (const char* p : kPedestrians)
            out.walkers->movingObjectNames.emplace_back(p);
    // The list now has seven entries, so an even draw gives a thug about one time in seven.
    out.walkers->movingObjectNames.emplace_back(kThug);

    for (TrafficController* t : {out.cars, out.walkers}) {
        t->spawnTime = tune.spawnSeconds;
        t->spawnMinRadius = tune.minRadius;
        t->spawnMaxRadius = tune.maxRadius;
        t->spawnDestroyRadius = tune.recallRadius;
    }
    return out;
}

}  // namespace Content::Population
