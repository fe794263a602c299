#pragma once
// Scene queries and global physics settings. Queries run on the worlds of the active scene and
// of the scene of objects kept across loads, and see the world as of the last step (plus
// colliders added since).
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class Collider;

class Physics {
public:
    // First hit along the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal) {
        return Raycast(origin, direction, nullptr, maxDistance, layerMask, qti);
    }
    // Every collider the ray crosses (one hit each, nearest first).
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        LayerMask layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, LayerMask layerMask = kAllLayers,
        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // Whether any collider touches the sphere.
    static bool CheckSphere(const Vector3& position, float radius,
                            LayerMask layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // Every collider the sphere touches while moving from origin along direction over
    // maxDistance, nearest first. Colliders the sphere overlaps at the start are included with
    // distance 0, point = origin and normal = -direction.
    static std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction,
        float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // The same into `hits` (cleared first): a list kept by the caller allocates nothing once
    // it has grown to the size of its queries.
    static void SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, LayerMask layerMask, QueryTriggerInteraction qti,
                              std::vector<RaycastHit>& hits);

    // Collision matrix between layers (all pairs collide at first).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool LayersCollide(int layer1, int layer2);
    // Resets the matrix, gravity and the trigger default (for tests).
    static void ResetSettings();
    static unsigned long matrixVersion();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries with UseGlobal report triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Pushes moved transforms into the worlds now.
    static void SyncTransforms();
    // Lines for the colliders of every loaded world.
    static void DebugDraw(PhysicsDebugDraw& out);

    static constexpr float kInfinity = 1e30f;
    // Rays and sweeps are clipped to this length.
    static constexpr float kMaxQueryDistance = 1e5f;
};

}  // namespace Engine
