#pragma once
// Sky, ambient light and fog of a scene (a night variant is just other values). The render
// system uses the most recently enabled one; without any, the defaults of Environment.
#include "engine/core/Component.h"
#include "engine/render/Lighting.h"

namespace Engine::Render {

class RenderSettings : public Component {
public:
    ~RenderSettings() override;

    Environment environment;

    // The settings in force (nullptr when no scene has any).
    static RenderSettings* Current();

    void OnEnable() override;
    void OnDisable() override;

private:
    int slot_ = -1;
    long enabledOrder_ = 0;
};

}  // namespace Engine::Render
