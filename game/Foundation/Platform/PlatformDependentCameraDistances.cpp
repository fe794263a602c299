/*
 * Sets the camera's far plane once, in Start, from the variant held in the component.
 */
#include "game/Foundation/Platform/PlatformDependentCameraDistances.h"

#include "engine/render/Camera.h"

namespace Quorvale::Utils {

void PlatformDependentCameraDistances::Start() {
    auto* camera = GetComponent<Engine::Render::Camera>();
    if (!camera) {
        Engine::Log::Warning("PlatformDependentCameraDistances on '" + name() +
                             "' finds no camera");
        return;
    }
    switch (variant) {
        // The three mobile variants share one distance.
        case BuildVariant::GooglePlay:
        case BuildVariant::Amazon:
        case BuildVariant::IOS:
            camera->farClipPlane = mobileDistance;
            break;
        case BuildVariant::Web:
            camera->farClipPlane = webDistance;
            break;
        // Desktop is listed although it changes nothing, so that the switch names every variant.
        case BuildVariant::Desktop:
            break;
    }
}

}  // namespace Quorvale::Utils
