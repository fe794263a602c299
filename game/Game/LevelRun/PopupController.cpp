#include "game/Game/LevelRun/PopupController.h"

#include <algorithm>

#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/Popup.h"

namespace Quorvale::Game {

void PopupController::Start() {
    popups.clear();
}

void PopupController::Skip(const std::string& why) {
    // One line for the first skip and then one per hundred, so a starved pool cannot flood
    // the log in a busy street.
    if (skipped_ % 100 == 0)
        Engine::Log::Warning("PopupController: floating text skipped (" + why + "), " +
                             std::to_string(skipped_ + 1) + " so far");
    ++skipped_;
}

void PopupController::Show(const Engine::Vector3& position, const std::string& text,
                           const Engine::Color& color, float time, float freezeTime) {
    Engine::GameObject* obj = nullptr;
    ObjectPoolManager* pool = nullptr;
    try {
        pool = ObjectPoolManager::Instance();
        obj = pool->Acquire(kPoolName);
    } catch (const Hushwell::HushwellPoolException&) {
        Skip("no \"Popup\" pool");
        return;
    }
    if (!obj) {
        Skip("the \"Popup\" pool is exhausted");
        return;
    }
    // A copy made beyond the pool carries the template's name; under the pool's name its
    // release destroys it instead of leaving it in the scene.
    obj->SetName(kPoolName);
    Popup* popup = obj->GetComponent<Popup>();
    if (!popup) {
        Skip("the pooled object has no Popup");
        Release(obj);
        return;
    }
    popup->Show(this, position, text, color, time, freezeTime);
    popups.emplace_back(obj);
}

void PopupController::Release(Engine::GameObject* gameobj) {
    if (!gameobj)
        return;
    auto it = std::find_if(
        popups.begin(), popups.end(),
        [gameobj](const Engine::Ref<Engine::GameObject>& r) { return r.raw() == gameobj; });
    if (it != popups.end())
        popups.erase(it);
    try {
        ObjectPoolManager::Instance()->Release(gameobj);
    } catch (const Hushwell::HushwellPoolException&) {
        gameobj->SetActive(false);  // logged by the pool
    }
}

}  // namespace Quorvale::Game
