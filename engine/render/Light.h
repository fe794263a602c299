#pragma once
// A light on a scene object. Directional lights shine along the object's forward; the
// brightest enabled one is the sun (with the shadow map). Point lights light within range.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine::Render {

class Light : public Component {
public:
    enum class Type { Directional, Point };
    ~Light() override;

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    bool shadows = true;  // directional lights
    float shadowStrength = 0.75f;

    void OnEnable() override;
    void OnDisable() override;

private:
    int slot_ = -1;
};

}  // namespace Engine::Render
