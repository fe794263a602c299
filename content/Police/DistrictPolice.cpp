/*
 * Brings a police controller into a scene and connects it. AddDistrictPolice walks the scene's
 * objects once: a controller already there is linked again and returned, otherwise the walk
 * remembers the first pool manager and popup controller it meets. Pools, controller, links and
 * recorder are then made in that order. Link fills only empty pointers, so a hub or stars that
 * already have a controller keep it.
 */
#include "content/Police/DistrictPolice.h"

#include "content/Police/PoliceRecorder.h"
#include "content/Police/PoliceTemplates.h"
#include "content/Population/PopulationNames.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/PoliceStars.h"
#include "game/Game/Police/PoliceController.h"

namespace Content::Police {

using namespace Engine;

namespace {
// Hands the controller to the hub and the HUD stars that have none yet, and gives it the
// level kit's floating texts.
void Link(Scene& s, Quorvale::Game::PoliceController* police) {
    bool hub = false;
    for (const auto& go : s.objects()) {
        if (auto* h = go->GetComponent<Quorvale::Game::GameState>()) {
            hub = true;
            if (!h->police)
                h->police = police;
        }
        if (auto* stars = go->GetComponent<Quorvale::Game::PoliceStars>();
            stars && !stars->controller)
            stars->controller = police;
    }
    // The flag is set for a hub that already had a controller too, so this line means no hub at
    // all.
    if (!hub)
        Log::Info("Police: scene '" + s.name() +
                  "' has no level-run hub yet; the level kit takes the controller");
}
}  // namespace

Quorvale::Game::PoliceController* AddDistrictPolice(Scene& s, int groundMask) {
    RegisterTemplates();
    RegisterPoliceSummary();
    ObjectPoolManager* pool = nullptr;
    Quorvale::Game::PopupController* popup = nullptr;
    for (const auto& go : s.objects()) {
        if (auto* existing = go->GetComponent<Quorvale::Game::PoliceController>()) {
            // Linking again reaches a hub or stars that joined the scene after the first call.
            Link(s, existing);
            return existing;
        }
        if (!pool)
            pool = go->GetComponent<ObjectPoolManager>();
        if (!popup)
            popup = go->GetComponent<Quorvale::Game::PopupController>();
    }
    // Only the pool manager is required; a popup that was not found is passed on as null.
    if (!pool) {
        Log::Warning("Police: scene '" + s.name() + "' has no pool manager; no police");
        return nullptr;
    }
    AddPools(*pool);
    ControllerSettings settings;
    settings.raycastMask = groundMask;
    settings.carLayerMask = (1 << Population::kCarLayer) | (1 << Population::kWalkerLayer);
    Quorvale::Game::PoliceController* police = AddPoliceController(s, settings, popup);
    Link(s, police);
    GameObject::Create("PoliceRecorder", &s)->AddComponent<PoliceRecorder>();
    return police;
}

}  // namespace Content::Police
