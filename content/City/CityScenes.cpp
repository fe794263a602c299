// Every district file becomes a scene of its name, built by the one district builder.
#include <nlohmann/json.hpp>

#include "content/City/CityLayers.h"
#include "content/City/DistrictBuilder.h"
#include "content/City/PropKinds.h"
#include "content/ContentRegistry.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Pig/PigTemplate.h"
#include "content/Police/PoliceStage.h"
#include "content/RunSummary.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Sound/SoundController.h"

namespace Content::City {
namespace {

using namespace Engine;

// The localization service goes in before the data is read, so the fallback path has it too. When
// loading fails, this function adds only the ground: no pig and no camera, and the last district's
// report stays as it was.
void BuildScene(Scene& s, const std::string& name) {
    EnsureLocalizationService(&s);
    std::string error;
    std::optional<DistrictData> data = DistrictData::Load(name, error);
    if (!data) {
        // Never an empty void: a plain ground to stand on, and the reason in the log.
        Log::Error("District '" + name + "' cannot be built: " + error);
        // BuildDistrict registers the layers itself, but this path returns before reaching it and
        // still puts the ground on a city layer.
        RegisterCityLayers();
        GameObject* ground = GameObject::Create("Ground", &s);
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0, the height of a
        // real district's ground.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        ground->SetLayer(kGroundLayer);
        return;
    }
    // The name goes into the navigation mesh path, the level setup and LastDistrictName, which
    // AddSummary compares with the active scene's name. A different name inside the file would
    // mislead all three, so the requested one wins.
    if (data->name != name) {
        Log::Warning("District file '" + name + "' names itself '" + data->name +
                     "'; using the file's name");
        data->name = name;
    }
    BuildDistrict(s, *data);
}

void AddSummary(nlohmann::json& out) {
    if (!Runtime::HasCurrent() || LastDistrictName().empty())
        return;
    Scene* scene = SceneManager::GetActiveScene();
    // The last report is global and outlives its scene, so it is written out only while the active
    // scene bears that district's name.
    if (!scene || scene->name() != LastDistrictName())
        return;
    const DistrictBuildReport& r = LastDistrictReport();
    int standing = 0;
    for (CityProp* p : FindObjectsOfType<CityProp>()) {
        auto* d = p->GetComponent<Quorvale::Game::Destructible>();
        // A prop with no Destructible counts as standing while it is active; one that has it must
        // also not be destroyed yet.
        standing += p->gameObject()->activeInHierarchy() && !(d && d->Destroyed()) ? 1 : 0;
    }
    nlohmann::json sounds = nlohmann::json::object();
    int dropped = 0;
    if (auto* controller = FindObjectOfType<Quorvale::Sound::SoundController>()) {
        for (const auto& [clip, count] : controller->PlayCounts())
            sounds[clip] = count;
        dropped = controller->Dropped();
    }
    // Stays null in the output when the scene has no navigation world.
    nlohmann::json nav = nullptr;
    if (NavigationWorld* w = scene->GetSystem<NavigationWorld>())
        nav = {{"built", w->isBuilt()},
               {"fromCache", w->lastBuild().fromCache},
               {"fromShipped", w->lastBuild().fromShipped},
               {"polygons", w->lastBuild().polygons},
               {"ms", w->lastBuild().milliseconds}};
    out["district"] = {{"name", LastDistrictName()},
                       {"buildings", r.buildings},
                       {"landmarks", r.landmarks},
                       {"props", r.props},
                       {"propsStanding", standing},
                       {"laneLoops", r.laneLoops},
                       {"lanePoints", r.lanePoints},
                       {"sidewalkLoops", r.sidewalkLoops},
                       {"sidewalkPoints", r.sidewalkPoints},
                       {"pickupSpots", r.pickupSpots},
                       {"navigation", nav},
                       {"soundsPlayed", sounds},
                       {"soundsDropped", dropped}};
}

void Register() {
    Pig::RegisterTemplate();
    RegisterPropEffectTemplates();
    // The lambda holds its own copy of the name, because it can run long after the loop variable
    // is gone.
    for (const std::string& name : DistrictData::Available())
        SceneManager::RegisterScene(name, [name](Scene& s) { BuildScene(s, name); });
    // The city's streets at three stars, with police around the pig from the start: a look
    // at the lights and the units among the buildings.
    SceneManager::RegisterScene("city-police", [](Scene& s) {
        BuildScene(s, "city");
        GameObject::Create("PoliceStage", &s)->AddComponent<Police::PoliceStage>();
    });
    AddSummaryProvider(AddSummary);
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content::City
