#pragma once
// One Bullet discrete dynamics world per scene. Colliders and rigid bodies register with the
// world of their object's scene when enabled; the world steps in the fixed step of the frame
// loop (0.02 s; none at time scale 0), writes the poses of simulated bodies back to their
// transforms and then delivers trigger enter / stay / exit.
//
// Per fixed step:
//  1. Pending changes are applied: new, changed or removed colliders and bodies, layer
//     changes, collision-matrix changes.
//  2. Transforms moved by game code (teleports, kinematic bodies, moved static colliders,
//     detected through Transform::version()) and MovePosition/MoveRotation go into the world.
//  3. The world steps by dt.
//  4. Poses of awake dynamic bodies go back to their transforms.
//  5. Trigger pairs are compared with the previous step: enter for new pairs, stay for kept
//     ones, exit for the ones that ended.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Scene;

class PhysicsWorld final : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a scene, created on first use.
    static PhysicsWorld& Of(Scene& scene);
    // The world of a scene when it has one.
    static PhysicsWorld* Find(const Scene& scene);
    // The scene whose world an object's colliders use: its own, except that objects kept
    // across loads share the active scene's world (so a kept body stands on the new level).
    static Scene* SceneFor(const GameObject& go);

    int Order() const override { return -100; }
    void FixedStep(float dt) override;

    // Static geometry for navigation: world-space triangles of every enabled, solid collider
    // that has no rigid body, on the layers of `layerMask`. Appends to the two lists (three
    // indices per triangle, counter-clockwise seen from outside, indices into `vertices`
    // including what was there before) and returns the number of triangles appended. Boxes
    // give 12 triangles, spheres and capsules a coarse closed hull, meshes their triangles.
    int CollectStaticTriangles(LayerMask layerMask, std::vector<Vector3>& vertices,
                               std::vector<int>& indices);

    // Lines for every collider of this world.
    void DebugDraw(PhysicsDebugDraw& out);

    // Queries on this world alone; Physics:: runs them on every loaded scene's world.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 float maxDistance, LayerMask mask, QueryTriggerInteraction qti);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction qti, std::vector<RaycastHit>& out);
    void OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                       QueryTriggerInteraction qti, std::vector<Collider*>& out);
    void SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                       float maxDistance, LayerMask mask, QueryTriggerInteraction qti,
                       std::vector<RaycastHit>& out);

    // Applies pending changes and moved transforms now (queries and Rigidbody calls do the
    // structural part themselves; transforms moved since the last step are seen by queries
    // only after this or the next step).
    void SyncTransforms();

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int triggerPairCount() const { return static_cast<int>(pairs_.size()); }
    // Bullet's own pools default to 4096 contact manifolds and 4096 pair algorithms (4 MB,
    // every page touched when the pool is built); a busy district peaks near 220 manifolds.
    // Past the pool Bullet allocates from the heap, so the cap is memory, never a limit.
    static constexpr int kManifoldPoolSize = 1024;
    static constexpr int kAlgorithmPoolSize = 1024;
    // Contact manifolds Bullet holds now (pairs whose shapes are near or touching).
    int contactManifoldCount() const;
    long stepCount() const { return steps_; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    struct Info;
    struct PairKey {
        const Collider* a;
        const Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const;
    };
    struct Pair {
        Ref<Collider> a, b;
        long seenStep = 0;
    };

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void MarkDirty(Collider* c);
    void MarkDirty(Rigidbody* rb);
    // Applies pending structural changes (colliders and bodies added, changed or removed).
    void Flush();

    void PlaceCollider(Collider* c);
    void RemovePlacement(Collider* c);
    void RebuildBody(Rigidbody* rb);
    void DestroyBody(Rigidbody* rb);
    void AddObject(btCollisionObject* obj, bool isBody);
    void RemoveObject(btCollisionObject* obj, bool isBody);
    void WakeTouching(const btCollisionObject* obj);
    Rigidbody* FindBodyFor(const Collider* c) const;
    // FindBodyFor(c) is still c's attached body (the walk only when it may have changed).
    bool StillAttached(Collider* c) const;
    void PreStep(float dt);
    void PostStep();
    void UpdateTriggers();
    void EndPairsOf(Collider* c);
    void Deliver(Collider& to, Collider& other, int kind);
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    // Asleep through this step's contact search: Bullet left its contacts as they were.
    bool Resting(const btCollisionObject* obj) const;
    bool PairResting(const PairKey& key) const;
    void RefreshAllProxies();

    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    unsigned long matrixVersion_ = 0;
    // Transform::ChangeCount() when the bodies and colliders were last walked; while it
    // stands (and no body has a move queued) a step has nothing to re-read.
    unsigned long seenChanges_ = ~0ul;
    unsigned long bodiesChanges_ = 0;  // bodies that joined or left: see StillAttached
    bool movesQueued_ = false;
    // Objects were added, removed or placed by hand since the last trigger scan: contacts of
    // resting objects may have changed, so the next scan reads every pair.
    bool structureChanged_ = true;
    int liveBodies_ = 0;  // bodies awake during the last step's contact search
    // Reused by queries so that a sweep or a ray allocates nothing of its own.
    std::vector<Collider*> scratchColliders_;
    std::vector<PairKey> enterScratch_, stayScratch_;
    std::vector<RaycastHit> scratchHits_;
    long steps_ = 0;
    bool flushing_ = false;
};

}  // namespace Engine
