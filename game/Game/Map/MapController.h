#pragma once
// The map screen: a button opens it with the game stopped, a top-down camera draws the city
// and the map content is moved so that the player's surroundings are in view.
#include "engine/core/Engine.h"

namespace Engine {
namespace Render {
class Camera;
}
namespace UI {
class Button;
class RectTransform;
}  // namespace UI
}  // namespace Engine

namespace Quorvale::Game {

class GameTimeController;

class MapController : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::Render::Camera> renderCamera;
    Engine::Ref<Engine::GameObject> mapGameobject;
    Engine::Ref<Engine::UI::Button> openButton, closeButton;
    Engine::Ref<GameTimeController> time;  // not used
    Engine::Ref<Engine::UI::RectTransform> content;

    void Start() override;
    void EnableMap(bool enable);
    void Open();
    void Close();
    bool IsOpen() const { return mapGameobject && mapGameobject->activeSelf(); }

    // The anchored position that brings the player's point of the camera's view to the map's
    // view; false (logged, nothing moved) when the camera's or the content's size is zero.
    static bool MapOffset(Engine::Vector2 screenPoint, Engine::Vector2 cameraSize,
                          Engine::Vector2 contentSize, Engine::Vector2& offset);
    static void AlignMapWithPlayerPosition(Engine::Render::Camera* renderCamera,
                                           Engine::Transform* player,
                                           Engine::UI::RectTransform* content);

private:
    Engine::Ref<Engine::Transform> player;
};

}  // namespace Quorvale::Game
