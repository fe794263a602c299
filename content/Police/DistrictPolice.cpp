#include "content/Police/DistrictPolice.h"

#include "content/Police/PoliceRecorder.h"
#include "content/Police/PoliceTemplates.h"
#include "content/Population/PopulationNames.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Police/PoliceController.h"

namespace Content::Police {

using namespace Engine;

Quorvale::Game::PoliceController* AddDistrictPolice(Scene& s, int groundMask) {
    RegisterTemplates();
    RegisterPoliceSummary();
    ObjectPoolManager* pool = nullptr;
    Quorvale::Game::GameState* hub = nullptr;
    Quorvale::Game::PopupController* popup = nullptr;
    for (const auto& go : s.objects()) {
        if (!pool)
            pool = go->GetComponent<ObjectPoolManager>();
        if (!hub)
            hub = go->GetComponent<Quorvale::Game::GameState>();
        if (!popup)
            popup = go->GetComponent<Quorvale::Game::PopupController>();
    }
    if (!pool) {
        Log::Warning("Police: scene '" + s.name() + "' has no pool manager; no police");
        return nullptr;
    }
    AddPools(*pool);
    ControllerSettings settings;
    settings.raycastMask = groundMask;
    settings.carLayerMask = (1 << Population::kCarLayer) | (1 << Population::kWalkerLayer);
    Quorvale::Game::PoliceController* police = AddPoliceController(s, settings, popup);
    if (hub)
        hub->police = police;
    else
        Log::Warning("Police: scene '" + s.name() + "' has no level-run hub; no escalation");
    GameObject::Create("PoliceRecorder", &s)->AddComponent<PoliceRecorder>();
    return police;
}

}  // namespace Content::Police
