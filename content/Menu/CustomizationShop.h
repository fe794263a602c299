#pragma once
// The customization shop screen: a preview of the pig on a turntable, seen by a camera of
// its own through a window in the screen, two hold-to-turn buttons under it, and one row per
// category (skins, armor, weapons, helmets) with the item's name between two arrows, its
// price and a buy button. Built hidden under a canvas.
namespace Engine {
class GameObject;
class Scene;
class Transform;
namespace Render {
class Camera;
}
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Quorvale::Menu::Customization {
class CustomizationArmorController;
class CustomizationCharacterRotation;
class CustomizationSkinController;
class CustomizationWeaponController;
class CustomiztionHelmetController;
}  // namespace Quorvale::Menu::Customization

namespace Content {

inline constexpr int kPreviewLayer = 21;

struct CustomizationShop {
    struct Row {
        Engine::UI::Button* left = nullptr;
        Engine::UI::Button* right = nullptr;
        Engine::UI::Button* buy = nullptr;
        Engine::UI::Text* name = nullptr;
        Engine::UI::Text* price = nullptr;
    };
    Engine::GameObject* window = nullptr;
    Engine::GameObject* stage = nullptr;
    Engine::Transform* pig = nullptr;  // the turning preview model
    Engine::Render::Camera* camera = nullptr;
    Engine::UI::Button* close = nullptr;
    Engine::UI::Button* turnLeft = nullptr;
    Engine::UI::Button* turnRight = nullptr;
    Row skins, armor, weapons, helmets;
    Quorvale::Menu::Customization::CustomizationSkinController* skinPage = nullptr;
    Quorvale::Menu::Customization::CustomizationArmorController* armorPage = nullptr;
    Quorvale::Menu::Customization::CustomizationWeaponController* weaponPage = nullptr;
    Quorvale::Menu::Customization::CustomiztionHelmetController* helmetPage = nullptr;
    Quorvale::Menu::Customization::CustomizationCharacterRotation* rotation = nullptr;
};

CustomizationShop AddCustomizationShop(Engine::Scene& scene, Engine::Transform* canvas);
// Writes the save file (what the screen does when it closes).
void SaveCustomization(const CustomizationShop& shop);

}  // namespace Content
