#include "content/LevelRun/Popups.h"

#include "content/ContentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/Foundation/Pool/PoolLibrary.h"
#include "game/Game/LevelRun/Popup.h"
#include "game/Game/LevelRun/PopupController.h"

namespace Content::LevelRun {
namespace {

using namespace Engine;

constexpr float kOutline = 0.03f;  // outline offset, world units

Render::TextMesh* TextChild(GameObject& root, const std::string& name, const Vector3& local) {
    GameObject* go = GameObject::Create(name, root.scene());
    go->transform()->SetParent(root.transform(), false);
    go->transform()->SetLocalPosition(local);
    auto* text = go->AddComponent<Render::TextMesh>();
    text->characterSize = kPopupCharacterSize;
    return text;
}

}  // namespace

void RegisterPopupTemplate() {
    Templates::Register(Quorvale::Game::PopupController::kPoolName, [](GameObject& root) {
        auto* popup = root.AddComponent<Quorvale::Game::Popup>();
        popup->speed = kPopupRiseSpeed;
        // The text faces the camera along the popup's forward axis; its outline copies sit
        // a hair behind it, offset on the popup's right and up axes. World texts are drawn
        // in the order they were made, so the copies come first and the text over them.
        const Vector2 offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        int n = 0;
        for (const Vector2& o : offsets)
            popup->outline.emplace_back(TextChild(root, "Outline" + std::to_string(n++),
                                                  {o.x * kOutline, o.y * kOutline, -0.02f}));
        popup->textMesh = TextChild(root, "Text", {0, 0, 0});
    });
}

void AddPopupPool(Hushwell::PoolLibrary& library, int count) {
    library.Nodes().push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        count, Quorvale::Game::PopupController::kPoolName,
        ObjectTemplate{Quorvale::Game::PopupController::kPoolName}));
}

Quorvale::Game::PopupController* AddPopupController(Scene& scene, Render::Camera* camera) {
    GameObject* go = GameObject::Create("PopupController", &scene);
    SceneBuildScope scope(scene);
    auto* controller = go->AddComponent<Quorvale::Game::PopupController>();
    controller->gameCamera = camera;
    return controller;
}

namespace {
SNOUT_CONTENT_REGISTRATION(RegisterPopupTemplate);
}

}  // namespace Content::LevelRun
