#pragma once
// Small value types shared by the physics module: layer masks, query flags, force modes,
// rigid-body constraints and hit records.
#include <initializer_list>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// A set of layers as bits (bit n = layer n). Converts to and from int so that game code can
// write `1 << layer` or `~0`.
struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }
    // Mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string> layerNames);
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
};

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

enum class ForceMode {
    Force = 0,           // continuous, mass-dependent: dv = F / m * dt
    Acceleration = 5,    // continuous, mass-independent: dv = a * dt
    Impulse = 1,         // instant, mass-dependent: dv = J / m
    VelocityChange = 2,  // instant, mass-independent: dv = v
};

// Freezes motion along world axes; combine with |.
enum RigidbodyConstraints : unsigned {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// Layers every query sees unless told otherwise: all but "Ignore Raycast" (layer 2).
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);
inline constexpr int kAllLayers = ~0;

}  // namespace Engine
