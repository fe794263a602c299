#pragma once
// Settings of a high-resolution capture of a camera. This build captures nothing (the
// runner's --screenshot does); the component keeps its values for the scenes that carry it.
#include "engine/core/Engine.h"

namespace Engine::Render {
class Camera;
}

namespace Quorvale::Utils {

class HiResScreenShot : public Engine::Component {
public:
    int resWidth = 1920;
    int resHeight = 1080;
    Engine::Ref<Engine::Render::Camera> targetCamera;

private:
    [[maybe_unused]] bool takeHiResShot = false;
};

}  // namespace Quorvale::Utils
