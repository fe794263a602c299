#pragma once
// A shorter far plane for the camera on the same object on small devices; the desktop build
// keeps the camera's own far plane.
#include "engine/core/Engine.h"
#include "game/Foundation/Platform/BuildVariant.h"

namespace Quorvale::Utils {

class PlatformDependentCameraDistances : public Engine::Component {
public:
    void Start() override;
    float mobileDistance = 120;
    float webDistance = 250;
    BuildVariant variant = CurrentBuildVariant();
};

}  // namespace Quorvale::Utils
