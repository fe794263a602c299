#pragma once
// Line sink for drawing colliders. The renderer (or a test) implements it; the physics module
// only produces lines, so it does not depend on any graphics code.
#include "engine/core/Math.h"

namespace Engine {

class PhysicsDebugDraw {
public:
    virtual ~PhysicsDebugDraw() = default;
    virtual void DrawLine(const Vector3& from, const Vector3& to, const Color& color) = 0;
};

// Colours used for the kinds of collider.
namespace PhysicsDebugColors {
inline constexpr Color Static{0.6f, 0.6f, 0.6f, 1.0f};
inline constexpr Color Dynamic{0.2f, 0.9f, 0.2f, 1.0f};
inline constexpr Color Sleeping{0.1f, 0.4f, 0.1f, 1.0f};
inline constexpr Color Kinematic{0.3f, 0.5f, 1.0f, 1.0f};
inline constexpr Color Trigger{1.0f, 0.85f, 0.1f, 1.0f};
}  // namespace PhysicsDebugColors

}  // namespace Engine
