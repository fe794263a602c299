/*
 * Plays one floating text from start to end. Show places the popup, writes its text and starts the
 * coroutine FadeOutSmoothly, which turns, lifts and fades it frame by frame and finally calls
 * GiveBack. The controller passed to Show supplies the camera and takes the object back.
 */
#include "game/Game/LevelRun/Popup.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/PopupController.h"

namespace Quorvale::Game {

void Popup::OnEnable() {
    if (!textMesh)
        textMesh = GetComponentInChildren<Engine::Render::TextMesh>(true);
}

void Popup::Show(PopupController* owner, const Engine::Vector3& position, const std::string& text,
                 const Engine::Color& color, float time, float freezeTime) {
    controller = owner;
    // Comes before the text is written, so that OnEnable can find a missing text mesh first.
    gameObject()->SetActive(true);
    transform()->SetPosition(position);
    if (Engine::Render::TextMesh* mesh = textMesh.get()) {
        mesh->color = color;
        mesh->text = text;
    }
    for (auto& copy : outline)
        if (Engine::Render::TextMesh* mesh = copy.get())
            mesh->text = text;
    SetAlpha(color, 1.0f);
    // A fade still running from an earlier use would move this text as well and give the object
    // back too soon.
    StopAllCoroutines();
    StartCoroutine(FadeOutSmoothly(time, freezeTime, color));
}

// Replaces the alpha of the given color. At alpha 0.5 the outline keeps only 0.0625 of its own.
void Popup::SetAlpha(const Engine::Color& color, float alpha) {
    if (Engine::Render::TextMesh* mesh = textMesh.get())
        mesh->color = Engine::Color(color.r, color.g, color.b, alpha);
    // The outline sits under the text: it fades faster, so a half-faded text does not show
    // the dark copies through itself.
    const float rim = alpha * alpha * alpha * alpha;
    for (auto& copy : outline)
        if (Engine::Render::TextMesh* mesh = copy.get())
            mesh->color =
                Engine::Color(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * rim);
}

Engine::Routine Popup::FadeOutSmoothly(float time, float freezeTime, Engine::Color color) {
    float elapsed = 0;
    while (elapsed < time + freezeTime) {
        PopupController* owner = controller.get();
        // Without a controller or camera the popup keeps its direction but still rises and fades.
        if (Engine::Render::Camera* cam = owner ? owner->gameCamera.get() : nullptr)
            transform()->LookAt(cam->transform()->position());
        const float dt = Engine::Time::deltaTime();
        elapsed += dt;
        if (elapsed > freezeTime) {
            transform()->Translate(transform()->up() * (speed * dt), true);
            // A time of zero counts as fully faded, which avoids a division by zero.
            const float fraction = time > 0 ? std::clamp(elapsed / time, 0.0f, 1.0f) : 1.0f;
            SetAlpha(color, 1.0f - fraction);
        }
        co_await Engine::NextFrame();
    }
    // Has to stay last: from here on the object belongs to the pool and may be used again.
    GiveBack();
}

// Goes through the controller when it still exists, as that also removes the popup from its list;
// otherwise straight to the pool.
void Popup::GiveBack() {
    if (PopupController* owner = controller.get()) {
        owner->Release(gameObject());
        return;
    }
    try {
        ObjectPoolManager::Instance()->Release(gameObject());
    } catch (const Hushwell::HushwellPoolException&) {
        gameObject()->SetActive(false);  // logged by the pool; at least stop showing it
    }
}

}  // namespace Quorvale::Game
