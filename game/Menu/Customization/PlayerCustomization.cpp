/*
 * Applies the worn items of the shared catalogue to the pig in one pass from Awake: animation
 * controller, damage zone, skin, then dress parts. It reads the worn indices and does not change
 * the catalogue. Indices that do not fit a list are tolerated through At, which turns them into
 * null.
 */
#include "game/Menu/Customization/PlayerCustomization.h"

#include <string>

#include "engine/animation/Animator.h"
#include "game/Data/GameData.h"
#include "game/Menu/Customization/DressParts.h"

namespace Quorvale::Menu::Customization {

namespace {

// Returns a pointer into the vector, so it holds only while the vector is unchanged; null for an
// index outside it.
template <class T>
const T* At(const std::vector<T>& items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        return nullptr;
    }
    return &items[static_cast<std::size_t>(index)];
}

}  // namespace

void PlayerCustomization::Awake() {
    Data::GameData* game = Data::GameData::Instance();
    if (game == nullptr || !game->customiztionData) {
        // No catalogue (a test scene): the pig keeps the look and zone its model came with.
        return;
    }
    data = game->customiztionData;
    const int weapon = data->weaponCurrentIndex;
    // Both a short array and an empty slot keep the current controller: with two entries, weapon 3
    // gives null from At.
    if (const auto* special = At(weaponSpecialAnimatorControllers, weapon); special && *special) {
        if (auto* animator = GetComponent<Engine::Animator>()) {
            animator->SetController(*special);
        }
    }
    // Needs data, so it must come after the assignment above.
    SetWeaponDamageZone();
    ApplySkin(data->skins, data->skinCurrentIndex, playerSkinnedMeshRenderers);
    ApplyDress(data->helmets, data->helmetCurrentIndex);
    ApplyDress(data->armor, data->armorCurrentIndex);
    ApplyDress(data->weapons, data->weaponCurrentIndex);
}

void PlayerCustomization::SetWeaponDamageZone() {
    if (!data) {
        return;
    }
    for (const auto& zone : weaponDamagerZones) {
        if (Engine::GameObject* go = zone.get()) {
            go->SetActive(false);
        }
    }
    // A slot can be in range and still refer to no object, so both cases lead to the fallback.
    const auto* worn = At(weaponDamagerZones, data->weaponCurrentIndex);
    if (worn == nullptr || !worn->get()) {
        // Fewer zones than weapons: the first zone keeps the pig able to strike.
        Engine::Log::Error("PlayerCustomization: no damage zone for weapon " +
                           std::to_string(data->weaponCurrentIndex) + ", using the first");
        // With no zones at all this is null too, and none is activated.
        worn = At(weaponDamagerZones, 0);
    }
    if (worn != nullptr && worn->get()) {
        worn->get()->SetActive(true);
    }
}

void PlayerCustomization::ApplySkin(
    const std::vector<Skin>& skins, int skinCurrentIndex,
    const std::vector<Engine::Ref<Engine::Render::MeshRenderer>>& renderers) {
    const Skin* skin = At(skins, skinCurrentIndex);
    // A bad index leaves the materials the model came with.
    if (skin == nullptr) {
        return;
    }
    using Renderers = std::vector<Engine::Ref<Engine::Render::MeshRenderer>>;
    // The skin goes on the list passed in and on playerMeshRenderers. The cast gives both pointers
    // the same const type, which the braced list needs to deduce its element type.
    for (const Renderers* list :
         {&renderers, static_cast<const Renderers*>(&playerMeshRenderers)}) {
        for (const auto& ref : *list) {
            if (Engine::Render::MeshRenderer* r = ref.get()) {
                r->material = skin->material;
            }
        }
    }
}

void PlayerCustomization::ApplyDress(const std::vector<Dress>& dress, int dressCurrIndex) {
    // The search starts at this component's own transform, so the parts must lie below it.
    ShowDress(transform(), dress, dressCurrIndex);
}

}  // namespace Quorvale::Menu::Customization
