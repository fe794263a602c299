#pragma once
// Dresses the player's pig in a level from the customization catalogue when it is created:
// the worn skin's material on the body, the worn helmet, armor and weapon parts shown and
// the others hidden, the worn weapon's melee damage zone the only active one (so the
// character, woken after this component, takes it as its damager) and, where the weapon
// has one, a weapon-specific animation controller.
#include <memory>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/Menu/Customization/CustomizationData.h"

namespace Quorvale::Menu::Customization {

class PlayerCustomization : public Engine::Component {
public:
    void Awake() override;

    // Hides every zone, then shows the worn weapon's.
    void SetWeaponDamageZone();
    void ApplySkin(const std::vector<Skin>& skins, int skinCurrentIndex,
                   const std::vector<Engine::Ref<Engine::Render::MeshRenderer>>& renderers);
    void ApplyDress(const std::vector<Dress>& dress, int dressCurrIndex);

    // Designer-set; the two per-weapon arrays are indexed by weapon index.
    std::vector<Engine::Ref<Engine::Render::MeshRenderer>> playerSkinnedMeshRenderers;
    std::vector<Engine::Ref<Engine::Render::MeshRenderer>> playerMeshRenderers;
    std::vector<std::shared_ptr<const Engine::AnimatorController>> weaponSpecialAnimatorControllers;
    std::vector<Engine::Ref<Engine::GameObject>> weaponDamagerZones;

private:
    std::shared_ptr<CustomizationData> data;
};

}  // namespace Quorvale::Menu::Customization
