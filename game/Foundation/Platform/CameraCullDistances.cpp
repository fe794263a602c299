#include "game/Foundation/Platform/CameraCullDistances.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace Quorvale::Utils {

void CameraCullDistances::Start() {
    auto* camera = GetComponent<Engine::Render::Camera>();
    if (!camera) {
        Engine::Log::Warning("CameraCullDistances on '" + name() + "' finds no camera");
        return;
    }
    if (distances.size() > camera->layerCullDistances.size())
        Engine::Log::Warning("CameraCullDistances on '" + name() +
                             "': " + std::to_string(distances.size()) + " distances for " +
                             std::to_string(camera->layerCullDistances.size()) +
                             " layers; the rest are ignored");
    for (std::size_t i = 0; i < camera->layerCullDistances.size(); ++i) {
        const float d = i < distances.size() ? distances[i] : 0.0f;
        // A negative or broken value would hide the layer entirely: it falls back to the far
        // plane instead.
        camera->layerCullDistances[i] = std::isfinite(d) && d > 0 ? d : 0.0f;
    }
}

}  // namespace Quorvale::Utils
