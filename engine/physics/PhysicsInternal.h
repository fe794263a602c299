#pragma once
// Internal to the physics module: conversions between glm and Bullet types and the record
// every Bullet collision object of a world points to.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;
class Rigidbody;

// Attached to every collision object as its user pointer.
struct PhysicsObjectInfo {
    Collider* collider =
        nullptr;                // the collider of a standalone object (static, trigger, follower)
    Rigidbody* body = nullptr;  // the rigid body it is, or the one it follows
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;  // a simulated (non-kinematic) rigid body
    bool isBody = false;   // the object is the rigid body itself (children in solids_)
    long liveStep = -1;    // the last step whose contact search saw it awake (bodies, followers)
};

// Nearest first, equal distances in the order found. An insertion sort: queries find a handful
// of hits, and unlike std::stable_sort it never asks for a buffer.
inline void SortHitsByDistance(std::vector<RaycastHit>& hits) {
    for (std::size_t i = 1; i < hits.size(); ++i) {
        RaycastHit h = hits[i];
        std::size_t j = i;
        for (; j > 0 && h.distance < hits[j - 1].distance; --j)
            hits[j] = hits[j - 1];
        hits[j] = h;
    }
}

inline PhysicsObjectInfo* InfoOf(const btCollisionObject* obj) {
    return obj ? static_cast<PhysicsObjectInfo*>(obj->getUserPointer()) : nullptr;
}

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToGlm(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion ToGlm(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline bool IsFiniteBt(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}
inline bool IsFiniteQ(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Per-object friction; Bullet multiplies the two, so two defaults give 0.6.
inline constexpr float kDefaultFriction = 0.7746f;
// A kinematic body moved further than this in one step is placed, not swept (100 m/s).
inline constexpr float kKinematicJump = 2.0f;
// Contact points at or below this separation count as touching (triggers, overlaps).
inline constexpr float kTouchDistance = 1e-3f;

struct OverlapFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

inline btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld::kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld::kAlgorithmPoolSize;
    return info;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{CollisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    OverlapFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Shapes replaced or removed since the last flush; a body may still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;
    Vector3 gravity{0, -9.81f, 0};
    float builtFixedDt = 0.0f;
    Scene* scene = nullptr;
    // Sphere queries reuse one probe and one sweep shape, resized per query.
    btSphereShape probeShape{1.0f};
    btSphereShape sweepShape{1.0f};
    btCollisionObject probe;

    Impl() {
        probe.setCollisionShape(&probeShape);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Only awake objects get their bounds refreshed each step; moved static colliders are
        // refreshed one by one.
        world.setForceUpdateAllAabbs(false);
        // Moving bounds are enlarged along the motion by half the object's size, so that a body
        // moving less than that per step does not re-query the broadphase trees every step
        // (a third less time per step for a street full of walkers and cars).
        broadphase.setVelocityPrediction(1.0f);
        gravity = Physics::gravity();
        world.setGravity(ToBt(gravity));
    }
};

}  // namespace Engine
