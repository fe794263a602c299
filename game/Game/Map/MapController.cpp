/*
 * Shows and hides the map object and its camera together and ties the game's time scale to them: 0
 * on opening, 1 on closing. Opening also aligns the content once, by projecting the player through
 * the map camera and turning that point into an anchored position. The map is not realigned while
 * it stays open.
 */
#include "game/Game/Map/MapController.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Quorvale::Game {

void MapController::Start() {
    if (Engine::GameObject* tagged = Engine::GameObject::FindWithTag("Player"))
        player = tagged->transform();
    EnableMap(false);
    if (openButton)
        openButton->onClick.AddListenerWhileAlive(this, [](MapController& m) { m.Open(); });
    if (closeButton)
        closeButton->onClick.AddListenerWhileAlive(this, [](MapController& m) { m.Close(); });
}

void MapController::EnableMap(bool enable) {
    if (mapGameobject)
        mapGameobject->SetActive(enable);
    if (renderCamera)
        renderCamera->SetEnabled(enable);
}

void MapController::Open() {
    EnableMap(true);
    Engine::Time::SetTimeScale(0);
    AlignMapWithPlayerPosition(renderCamera.get(), player.get(), content.get());
}

void MapController::Close() {
    EnableMap(false);
    Engine::Time::SetTimeScale(1);
}

// The tests are written as !(x > 0) so that NaN is refused along with zero and negative sizes. For
// a 2000 x 1080 content, a 960 x 1080 camera and the point (240, 780), the offset is (-250, 150).
bool MapController::MapOffset(Engine::Vector2 s, Engine::Vector2 cameraSize,
                              Engine::Vector2 contentSize, Engine::Vector2& offset) {
    if (!(cameraSize.x > 0) || !(cameraSize.y > 0) || !(contentSize.x > 0) ||
        !(contentSize.y > 0)) {
        Engine::Log::Warning(
            "MapController: the map camera or the map has no size; the map "
            "stays where it is");
        return false;
    }
    offset = {-0.5f * contentSize.x * s.x / cameraSize.x,
              0.5f * contentSize.y * (1 - s.y / cameraSize.y)};
    return true;
}

void MapController::AlignMapWithPlayerPosition(Engine::Render::Camera* renderCamera,
                                               Engine::Transform* player,
                                               Engine::UI::RectTransform* content) {
    if (!renderCamera || !player || !content)
        return;
    const Engine::Vector2 out = Engine::Render::OutputSize();
    const Engine::Render::Rect vp = renderCamera->rect;
    const Engine::Vector2 cameraSize{out.x * vp.width, out.y * vp.height};
    // The camera's screen point has y down from the top; the map's formula counts from the
    // bottom of the camera's view.
    const Engine::Vector3 p = renderCamera->WorldToScreenPoint(player->position());
    // Removes the viewport's origin and flips y. On a 1920 x 1080 output with the camera on the
    // right half, p = (1200, 300) becomes s = (240, 780).
    const Engine::Vector2 s{p.x - out.x * vp.x, cameraSize.y - (p.y - out.y * vp.y)};
    const Engine::Vector2 size = content->Size(content->ParentSpace().rect);
    Engine::Vector2 offset;
    if (MapOffset(s, cameraSize, size, offset))
        content->anchoredPosition = offset;
}

}  // namespace Quorvale::Game
