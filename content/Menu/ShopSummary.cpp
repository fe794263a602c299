// The runner's summary of what the pig of a level wears and strikes with.
#include <nlohmann/json.hpp>

#include "content/ContentRegistry.h"
#include "content/Pig/PigModel.h"
#include "content/RunSummary.h"
#include "engine/core/Engine.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterDamager.h"
#include "game/Menu/Customization/DressParts.h"
#include "game/Menu/Customization/PlayerCustomization.h"

namespace Content {
namespace {

using namespace Engine;

// Adds its keys only when an engine is running and the scene holds a character that can be
// dressed; otherwise `out` stays as it was.
void AddShopSummary(nlohmann::json& out) {
    if (!Runtime::HasCurrent())
        return;
    auto* pig = FindObjectOfType<Quorvale::Game::Character>();
    if (pig == nullptr ||
        pig->GetComponent<Quorvale::Menu::Customization::PlayerCustomization>() == nullptr)
        return;
    if (Scene* active = SceneManager::GetActiveScene())
        out["activeScene"] = active->name();
    // Parts are listed in the fixed order of the loop, not in the order they were put on, so equal
    // outfits give equal output.
    nlohmann::json worn = nlohmann::json::array();
    for (const char* part :
         {Pig::kArmorBand, Pig::kArmorPlate, Pig::kArmorSpikes, Pig::kWeaponHammer, Pig::kWeaponSaw,
          Pig::kHelmetCap, Pig::kHelmetViking, Pig::kHelmetCrown}) {
        Transform* t = Quorvale::Menu::Customization::FindDressPart(pig->transform(), part);
        // FindDressPart may return null, so a model that lacks a part simply leaves it out.
        if (t != nullptr && t->gameObject()->activeInHierarchy())
            worn.push_back(part);
    }
    out["outfit"] = worn;
    // Names the object that carries the damager; with no damager the key is absent.
    if (auto* zone = pig->damager.get())
        out["meleeZone"] = zone->gameObject()->name();
}

void Register() {
    AddSummaryProvider(AddShopSummary);
}
SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content
