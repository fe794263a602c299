#pragma once
// Sun, point lights and the surroundings (sky gradient, ambient light, fog).
#include "engine/core/Math.h"

namespace Engine::Render {

struct DirectionalLight {
    Vector3 direction = Normalized(Vector3(-0.4f, -1.0f, 0.3f));  // the way the light travels
    Color color = Color(1.0f, 0.96f, 0.88f);
    float intensity = 0.85f;
    bool castShadows = true;
    float shadowStrength = 0.75f;  // 0 none, 1 fully dark
};

struct PointLight {
    Vector3 position{0};
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;  // light reaches zero here
};

struct Environment {
    Color skyTop = Color(0.25f, 0.52f, 0.92f);
    Color skyHorizon = Color(0.72f, 0.85f, 0.98f);
    Color skyBottom = Color(0.45f, 0.50f, 0.55f);  // below the horizon
    bool sunDisc = true;
    Color ambientSky = Color(0.40f, 0.44f, 0.52f);     // light from above
    Color ambientGround = Color(0.24f, 0.22f, 0.20f);  // light bounced from below
    float ambientIntensity = 1.0f;
    bool fog = true;
    Color fogColor = Color(0.72f, 0.85f, 0.98f);
    float fogStart = 60.0f;
    float fogEnd = 220.0f;
};

// Upper bound of point lights lighting one frame; the closest to the camera win.
inline constexpr int kMaxPointLights = 8;

}  // namespace Engine::Render
