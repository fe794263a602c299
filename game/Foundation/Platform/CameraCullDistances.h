#pragma once
// Per-layer cull distances for the camera on the same object: objects on a layer farther
// than that layer's distance are not drawn; 0 (or a layer not listed) leaves the far plane.
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Utils {

class CameraCullDistances : public Engine::Component {
public:
    void Start() override;
    // Designer-set: one distance per layer, from layer 0 up.
    std::vector<float> distances;
};

}  // namespace Quorvale::Utils
