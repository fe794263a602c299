// Scene queries of one world: rays, sphere overlaps and sphere sweeps.
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// UseGlobal is resolved when a query runs, so changing the global setting affects the next query.
// Collide gives true and a value other than these two gives false.
bool HitTriggers(QueryTriggerInteraction qti) {
    if (qti == QueryTriggerInteraction::UseGlobal)
        return Physics::queriesHitTriggers();
    return qti == QueryTriggerInteraction::Collide;
}

// Keeps the nearest hit per collider, in the world's reused scratch list: a query finds a
// handful of colliders, so a linear look-up beats a hash map and allocates nothing.
struct HitSet {
    std::vector<RaycastHit>* hits = nullptr;
    // Bullet can report one collider several times, for example once per mesh triangle. Only a
    // strictly nearer hit replaces the stored one: distances 3, 2, 2 leave the first hit at 2. The
    // list stays unsorted, so callers sort it after the query.
    void Add(const RaycastHit& h) {
        for (RaycastHit& old : *hits)
            if (old.collider == h.collider) {
                if (h.distance < old.distance)
                    old = h;
                return;
            }
        hits->push_back(h);
    }
};

bool Contains(const std::vector<Collider*>& v, const Collider* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

// The final word on a single collider, used both for a standalone object before the narrow test
// and for a body's child on each hit. A null collider, or one without a game object, is rejected
// rather than dereferenced.
bool Accepts(const Collider* c, LayerMask mask, bool hitTriggers) {
    if (!c || !c->gameObject())
        return false;
    if (!hitTriggers && c->isTrigger())
        return false;
    return mask.Contains(c->gameObject()->layer());
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    SortHitsByDistance(hits);
}

}  // namespace

// Object-level filter shared by the callbacks: a standalone collider is judged whole; a body is
// let through and its children are judged hit by hit.
#define SNOUT_PHYSICS_NEEDS_COLLISION                                                   \
    bool needsCollision(btBroadphaseProxy* proxy) const override {                      \
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject); \
        const PhysicsObjectInfo* info = InfoOf(obj);                                    \
        if (!info || obj == skip)                                                       \
            return false;                                                               \
        if (info->isBody)                                                               \
            return true;                                                                \
        return Accepts(info->collider, mask, triggers);                                 \
    }

namespace {

// Serves two modes. With firstOnly the closest fraction shrinks with each accepted hit, so Bullet
// can skip what lies farther away, and the result is in best. Otherwise the fraction is left alone
// and hits gather in all, whose hits pointer must be set before the ray test.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    const btCollisionObject* skip = nullptr;
    LayerMask mask;
    bool triggers = true;
    bool firstOnly = false;
    float length = 0;
    Vector3 from{0}, dir{0};
    HitSet all;
    RaycastHit best;
    std::function<Collider*(const btCollisionObject*, int)> colliderOf;

    SNOUT_PHYSICS_NEEDS_COLLISION

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Shapes without parts come with no local shape info; -1 then tells colliderOf that there
        // is no child index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(r.m_collisionObject, child);
        // Returning the unchanged fraction leaves the ray at its present length, so a rejected
        // child does not hide an accepted collider behind it.
        if (!Accepts(c, mask, triggers))
            return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of length 40 is a distance of
        // 10. This holds only because dir has unit length and the ray ends at from + dir * length.
        h.distance = r.m_hitFraction * length;
        h.point = from + dir * h.distance;
        // Bullet may hand over the normal in the object's frame; only the rotation is applied
        // then, as a direction must not be translated.
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = Normalized(ToGlm(n));
        if (firstOnly) {
            if (r.m_hitFraction <= m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                best = h;
            }
        } else {
            m_collisionObject = r.m_collisionObject;
            // m_closestHitFraction is deliberately not lowered here, since that would make Bullet
            // drop farther colliders that the caller also wants.
            all.Add(h);
        }
        return m_closestHitFraction;
    }
};

// Turns contact points between the probe and the world into a list of distinct colliders. skip
// does double duty: it keeps the probe from being tested against itself and tells which side of a
// contact is the target.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* skip = nullptr;  // the probe itself
    LayerMask mask;
    bool triggers = true;
    std::vector<Collider*>* found = nullptr;  // appended to; may hold earlier results
    std::size_t from = 0;                     // where this query's results start
    std::function<Collider*(const btCollisionObject*, int)> colliderOf;

    SNOUT_PHYSICS_NEEDS_COLLISION

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also produces contact points for shapes that are close but still apart, with a
        // positive distance; those beyond the tolerance do not count as overlap.
        if (cp.getDistance() > kTouchDistance)
            return 0;
        // The probe can be on either side of the pair, so the target and its child index must be
        // taken from the same, opposite side.
        const bool probeFirst = w0->getCollisionObject() == skip;
        const btCollisionObject* target =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = colliderOf(target, probeFirst ? index1 : index0);
        if (!Accepts(c, mask, triggers))
            return 0;
        // Only this query's part of the list is searched. If it held 3 entries before, the search
        // starts at index 3, so a collider found by an earlier query may be listed again, but not
        // twice by this one.
        if (std::find(found->begin() + static_cast<std::ptrdiff_t>(from), found->end(), c) ==
            found->end())
            found->push_back(c);
        return 0;
    }
};

// Gathers the nearest hit per collider along a sphere sweep. Like the ray collector outside
// firstOnly mode, it returns the fraction unchanged so that farther hits keep coming.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* skip = nullptr;
    LayerMask mask;
    bool triggers = true;
    float length = 0;
    const std::vector<Collider*>* exclude = nullptr;
    HitSet all;
    std::function<Collider*(const btCollisionObject*, int)> colliderOf;

    SNOUT_PHYSICS_NEEDS_COLLISION

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(r.m_hitCollisionObject, child);
        // Excluded colliders were already reported as overlapping at the start; without this test
        // they could appear a second time.
        if (!Accepts(c, mask, triggers) || (exclude && Contains(*exclude, c)))
            return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        // This is how far the sphere's centre travels, not how far away the contact point is: a
        // sphere of radius 1 swept 10 units at a wall 5 away hits at fraction 0.4, distance 4.
        h.distance = r.m_hitFraction * length;
        h.point = ToGlm(r.m_hitPointLocal);
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = Normalized(ToGlm(n));
        all.Add(h);
        return m_closestHitFraction;
    }
};

#undef SNOUT_PHYSICS_NEEDS_COLLISION

// Validates a ray, writes the unit direction to dir and shortens maxDistance in place, so callers
// must use both outputs afterwards. A zero direction or non-positive distance is a silent miss;
// non-finite input is logged.
bool CheckRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& dir) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Warning("Physics query with a non-finite origin, direction or distance; no hit");
        return false;
    }
    dir = Normalized(direction);
    if (dir == Vector3(0.0f) || maxDistance <= 0.0f)
        return false;
    // Infinity is a valid maxDistance and is cut here. Left as it is, it would spoil the end
    // point, since a direction component of 0 times infinity is NaN.
    maxDistance = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

}  // namespace

// Finds the nearest accepted collider. hit may be null when only the yes or no matters, and it is
// left untouched on a miss.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction qti) {
    Vector3 dir;
    if (!CheckRay(origin, direction, maxDistance, dir))
        return false;
    // Applies pending changes first, so the query sees colliders and bodies as they were last set.
    Flush();
    RayCollector cb;
    cb.mask = mask;
    cb.triggers = HitTriggers(qti);
    cb.firstOnly = true;
    cb.length = maxDistance;
    cb.from = origin;
    cb.dir = dir;
    cb.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
    impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
    // best starts without a collider and gets one only from an accepted hit, so this doubles as
    // the miss test.
    if (!cb.best.collider)
        return false;
    if (hit)
        *hit = cb.best;
    return true;
}

// Appends to out without clearing it; only the hits added by this call are sorted among
// themselves.
void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              LayerMask mask, QueryTriggerInteraction qti,
                              std::vector<RaycastHit>& out) {
    Vector3 dir;
    if (!CheckRay(origin, direction, maxDistance, dir))
        return;
    Flush();
    RayCollector cb;
    cb.mask = mask;
    cb.triggers = HitTriggers(qti);
    cb.length = maxDistance;
    cb.from = origin;
    cb.dir = dir;
    cb.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
    // The scratch list is shared with SphereCastAll and still holds the previous query's hits, so
    // it must be emptied before the collector uses it.
    scratchHits_.clear();
    cb.all.hits = &scratchHits_;
    impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
    SortByDistance(scratchHits_);
    out.insert(out.end(), scratchHits_.begin(), scratchHits_.end());
}

// Appends each overlapped collider once, in no particular order. A radius of 0 is allowed and acts
// almost as a point test; a negative one finds nothing.
void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                 QueryTriggerInteraction qti, std::vector<Collider*>& out) {
    if (!IsFinite(center) || !std::isfinite(radius)) {
        Log::Warning("Physics sphere query with a non-finite centre or radius; nothing found");
        return;
    }
    if (radius < 0.0f)
        return;
    Flush();
    btCollisionObject& probe = impl_->probe;
    impl_->probeShape.setUnscaledRadius(std::max(radius, 1e-4f));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.skip = &probe;
    cb.mask = mask;
    cb.triggers = HitTriggers(qti);
    cb.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
    cb.found = &out;
    // Must be read before the test starts appending to out.
    cb.from = out.size();
    impl_->world.contactTest(&probe, cb);
}

// Works in two phases: an overlap test at the origin, then a sweep for what lies ahead. With a
// zero direction or distance only the first phase runs, so the call still reports what the sphere
// touches.
void PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                 float maxDistance, LayerMask mask, QueryTriggerInteraction qti,
                                 std::vector<RaycastHit>& out) {
    if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius) ||
        std::isnan(maxDistance)) {
        Log::Warning("Physics sphere sweep with non-finite values; no hit");
        return;
    }
    if (radius < 0.0f)
        return;
    Vector3 dir = Normalized(direction);
    maxDistance = std::min(std::max(maxDistance, 0.0f), Physics::kMaxQueryDistance);

    // What the sphere overlaps where it starts: distance 0 at the origin, facing back.
    std::vector<Collider*>& start = scratchColliders_;
    // OverlapSphere appends, so leftovers from an earlier cast would otherwise be reported as
    // hits.
    start.clear();
    OverlapSphere(origin, radius, mask, qti, start);
    for (Collider* c : start) {
        RaycastHit h;
        h.collider = c;
        h.distance = 0;
        h.point = origin;
        h.normal = -dir;
        out.push_back(h);
    }
    if (dir != Vector3(0.0f) && maxDistance > 0.0f) {
        btSphereShape& sphere = impl_->sweepShape;
        sphere.setUnscaledRadius(std::max(radius, 1e-4f));
        SweepCollector cb;
        cb.mask = mask;
        cb.triggers = HitTriggers(qti);
        cb.length = maxDistance;
        cb.exclude = &start;
        cb.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
        scratchHits_.clear();
        cb.all.hits = &scratchHits_;
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
        impl_->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
        // The start overlaps, at distance 0, are already in out, so appending the sorted sweep
        // hits after them keeps this call's results ordered by distance.
        SortByDistance(scratchHits_);
        out.insert(out.end(), scratchHits_.begin(), scratchHits_.end());
    }
}

}  // namespace Engine
