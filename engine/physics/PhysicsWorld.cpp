/*
 * Keeps a Bullet world in step with the colliders, rigid bodies and transforms of a scene and
 * turns its contacts into trigger callbacks. Registering or changing something just marks it
 * dirty; Flush later builds shapes and bodies, colliders before bodies. A fixed step runs in a set
 * order: PreStep carries transform changes into Bullet, Bullet simulates, PostStep writes poses
 * back, and UpdateTriggers compares touching pairs with those of earlier steps. Version stamps on
 * objects tell outside moves from the world's own writes, and structureChanged_ switches off the
 * shortcuts for sleeping objects after anything was added, removed or placed by hand.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

enum TriggerKind { kEnter = 0, kStay = 1, kExit = 2 };

// Whether two collision objects may touch at all: layers, never parts of the same body, and
// at least one side simulated (or a trigger with a rigid body on one side).
bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicsObjectInfo* ia = InfoOf(a);
    const PhysicsObjectInfo* ib = InfoOf(b);
    if (!ia || !ib)
        return false;
    // Solids and followers of one body overlap by design, so they must not push or trigger each
    // other. Objects without a body have a null here and pass on to the next test.
    if (ia->body && ia->body == ib->body)
        return false;
    if (!Physics::LayersCollide(ia->layer, ib->layer))
        return false;
    if (ia->dynamic || ib->dynamic)
        return true;
    // Neither side is simulated at this point. A static trigger against a static wall is refused
    // as neither has a body, while the same trigger against a kinematic body is accepted.
    return (ia->trigger || ib->trigger) && (ia->body || ib->body);
}

// Removes pairs that the filter no longer accepts (after a collision-matrix change).
struct StalePairRemover final : btOverlapCallback {
    // Returning true tells Bullet to delete the pair from its cache.
    bool processOverlap(btBroadphasePair& pair) override {
        return !ShouldCollide(
            static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
            static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    }
};

// The centre is scaled before it is rotated, as it is given in the collider's local space. An
// unrotated object at (5, 0, 0) with centre (0, 1, 0) and scale (1, 3, 1) gives (5, 3, 0).
Vector3 ColliderWorldPosition(const Collider& c, const Vector3& scale) {
    const Transform* t = c.transform();
    return t->position() + t->rotation() * (c.center() * scale);
}

// Compares axis by axis. A NaN on either side makes the result false, so callers treat it as a
// change.
bool NearlyEqual(const Vector3& a, const Vector3& b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}

}  // namespace

// Installed on the pair cache, so Bullet asks it when a pair is about to be added and not again
// for pairs already there. That is why a change of layer or matrix has to re-insert objects.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                         static_cast<const btCollisionObject*>(p1->m_clientObject));
}

std::size_t PhysicsWorld::PairHash::operator()(const PairKey& k) const {
    const auto a = reinterpret_cast<std::uintptr_t>(k.a);
    const auto b = reinterpret_cast<std::uintptr_t>(k.b);
    // The shift drops low address bits that alignment tends to leave equal. The hash depends on
    // the order of a and b, so keys must be built with the lower address first, as UpdateTriggers
    // does.
    return std::hash<std::uintptr_t>()(a * 31u + (b >> 3));
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // Starting from the current version spares the first Flush a pointless refresh of all proxies.
    matrixVersion_ = Physics::matrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
    // The scene destroys its own objects first; what is left belongs to objects kept across
    // loads. They leave quietly (no trigger exits from a world that is going away) and join
    // the world of the scene that is now active.
    pairs_.clear();
    dirtyColliders_.clear();
    dirtyBodies_.clear();
    std::vector<Ref<Collider>> keptColliders;
    std::vector<Ref<Rigidbody>> keptBodies;
    // Bodies go before colliders because a body's shape is, or points at, the shapes the colliders
    // own. Each object leaves the Bullet world before it is freed, since Bullet keeps raw pointers
    // to it.
    for (Rigidbody* rb : bodies_) {
        if (rb->body_)
            RemoveObject(rb->body_.get(), true);
        rb->body_.reset();
        rb->compound_.reset();
        rb->world_ = nullptr;
        rb->slot_ = -1;
        rb->dirty_ = false;
        rb->solids_.clear();
        rb->followers_.clear();
        // Held as handles because the objects are looked at again after both lists are emptied; a
        // handle that no longer resolves is skipped below.
        keptBodies.emplace_back(rb);
    }
    for (Collider* c : colliders_) {
        if (c->object_)
            RemoveObject(c->object_.get(), false);
        c->object_.reset();
        c->shape_.reset();
        c->world_ = nullptr;
        c->slot_ = -1;
        c->dirty_ = false;
        c->attached_ = nullptr;
        c->childIndex_ = -1;
        keptColliders.emplace_back(c);
    }
    bodies_.clear();
    colliders_.clear();
    if (!Runtime::HasCurrent())
        return;
    // A scene equal to the one this world belonged to is passed over, so nothing registers with
    // the world being destroyed.
    for (auto& r : keptBodies)
        if (Rigidbody* rb = r.get(); rb && rb->isActiveAndEnabled())
            if (Scene* s = SceneFor(*rb->gameObject()); s && s != impl_->scene)
                Of(*s).Register(rb);
    for (auto& r : keptColliders)
        if (Collider* c = r.get(); c && c->isActiveAndEnabled())
            if (Scene* s = SceneFor(*c->gameObject()); s && s != impl_->scene)
                Of(*s).Register(c);
}

Scene* PhysicsWorld::SceneFor(const GameObject& go) {
    Scene* s = go.scene();
    if (Runtime::HasCurrent()) {
        Runtime& rt = Runtime::Current();
        // Objects of the persistent scene are simulated together with the active scene, so that
        // they can collide with its contents. With no active scene they stay with their own.
        if (s == rt.persistentScene() && rt.activeScene())
            return rt.activeScene();
    }
    return s;
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    PhysicsWorld& w = *scene.GetOrAddSystem<PhysicsWorld>();
    // Stamped on each call, because PreStep compares this pointer with SceneFor to find objects
    // that moved to another scene.
    w.impl_->scene = &scene;
    return w;
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.GetSystem<PhysicsWorld>();
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider* c) {
    if (c->world_ == this)
        return;
    c->world_ = this;
    // The slot is the collider's index in colliders_, which lets Unregister remove it without a
    // search. It must be kept equal to the real index whenever the list is reordered.
    c->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->world_ != this)
        return;
    // Pairs end first, while the collider still has its world and placement, so that the other
    // side hears the exit.
    EndPairsOf(c);
    RemovePlacement(c);
    std::erase(dirtyColliders_, c);
    c->dirty_ = false;
    const std::size_t slot = static_cast<std::size_t>(c->slot_);
    // The last collider fills the gap: removing slot 1 of 4 moves the one in slot 3 to slot 1. If
    // the collider is itself the last, these lines write to it, so its slot may be reset only
    // afterwards.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = static_cast<int>(slot);
    colliders_.pop_back();
    c->slot_ = -1;
    c->world_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->world_ == this)
        return;
    rb->world_ = this;
    // Makes the answers cached by StillAttached stale, since a new body can become the nearest one
    // for existing colliders.
    ++bodiesChanges_;
    rb->slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    MarkDirty(rb);
    // Colliders below it now belong to it (or to a nearer body).
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->world_ == this)
            MarkDirty(c);
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (rb->world_ != this)
        return;
    ++bodiesChanges_;
    std::vector<Collider*> members = rb->solids_;
    members.insert(members.end(), rb->followers_.begin(), rb->followers_.end());
    DestroyBody(rb);
    std::erase(dirtyBodies_, rb);
    rb->dirty_ = false;
    const std::size_t slot = static_cast<std::size_t>(rb->slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    rb->slot_ = -1;
    rb->world_ = nullptr;
    // Its colliders become static again (or join a body further up). Until the next flush
    // they stay out of the world; their shapes live on in the graveyard.
    for (Collider* c : members) {
        if (c->object_) {
            WakeTouching(c->object_.get());
            RemoveObject(c->object_.get(), false);
            c->object_.reset();
        }
        c->attached_ = nullptr;
        c->childIndex_ = -1;
        if (c->shape_)
            impl_->graveyard.push_back(std::move(c->shape_));
        MarkDirty(c);
    }
}

void PhysicsWorld::MarkDirty(Collider* c) {
    // The flag keeps an object from being listed twice. Whoever takes it off the list has to clear
    // the flag, or later changes would be ignored.
    if (c->world_ != this || c->dirty_)
        return;
    c->dirty_ = true;
    dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    if (rb->world_ != this || rb->dirty_)
        return;
    rb->dirty_ = true;
    dirtyBodies_.push_back(rb);
}

bool PhysicsWorld::StillAttached(Collider* c) const {
    // Only a change of parent somewhere or a body joining or leaving this world can change
    // which body a collider belongs to: between those the answer stays what it was.
    const unsigned long parents = Transform::ParentChangeCount();
    if (c->boundParents_ == parents && c->boundBodies_ == bodiesChanges_)
        return true;
    // On a mismatch the stamps stay old, so the question is asked again until the collider has
    // been placed anew.
    if (FindBodyFor(c) != c->attached_)
        return false;
    c->boundParents_ = parents;
    c->boundBodies_ = bodiesChanges_;
    return true;
}

// Walks from the collider's own object up to the root and takes the first body registered here. A
// nearer body that is not in this world is passed over, so the collider joins one further up, or
// becomes static if there is none.
Rigidbody* PhysicsWorld::FindBodyFor(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->world_ == this)
                return rb;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void PhysicsWorld::AddObject(btCollisionObject* obj, bool isBody) {
    structureChanged_ = true;
    // Every object gets the same group and mask; with a filter callback installed Bullet leaves
    // the decision to it, so layers are judged in ShouldCollide alone.
    const int group = btBroadphaseProxy::DefaultFilter;
    const int mask = btBroadphaseProxy::AllFilter;
    if (isBody)
        impl_->world.addRigidBody(static_cast<btRigidBody*>(obj), group, mask);
    else
        impl_->world.addCollisionObject(obj, group, mask);
}

void PhysicsWorld::RemoveObject(btCollisionObject* obj, bool isBody) {
    // Removal also drops the object's contacts, so UpdateTriggers must not assume that sleeping
    // pairs stand unchanged.
    structureChanged_ = true;
    if (isBody)
        impl_->world.removeRigidBody(static_cast<btRigidBody*>(obj));
    else
        impl_->world.removeCollisionObject(obj);
}

// Wakes simulated bodies that share a contact manifold with the object, so that something resting
// on it starts to fall when it goes. Call it before RemoveObject, which discards those manifolds.
// It scans all manifolds of the world, and a manifold may exist for objects that are merely close,
// so near neighbours can wake too.
void PhysicsWorld::WakeTouching(const btCollisionObject* obj) {
    btDispatcher& d = impl_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj)
            other = m->getBody1();
        else if (m->getBody1() == obj)
            other = m->getBody0();
        if (!other)
            continue;
        if (auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(other));
            rb && !rb->isStaticOrKinematicObject())
            rb->activate(true);
    }
}

void PhysicsWorld::RemovePlacement(Collider* c) {
    if (c->object_) {
        WakeTouching(c->object_.get());
        RemoveObject(c->object_.get(), false);
        c->object_.reset();
    }
    if (Rigidbody* rb = c->attached_) {
        // Losing a solid changes the body's shape, centre of mass and inertia, so the body is
        // rebuilt. Losing a follower changes none of these.
        if (std::erase(rb->solids_, c) > 0)
            MarkDirty(rb);
        std::erase(rb->followers_, c);
        c->attached_ = nullptr;
    }
    c->childIndex_ = -1;
    // The body may keep pointing at this shape until it is rebuilt, so the shape is parked and
    // freed at the end of Flush.
    if (c->shape_)
        impl_->graveyard.push_back(std::move(c->shape_));
}

// Ends in one of three ways: no shape, if the centre or shape is rejected; a solid of a body, for
// a primitive non-trigger collider; or a collision object of its own, for static colliders,
// triggers and shapes a body cannot include. The old placement is removed first, so it can be run
// again on a placed collider.
void PhysicsWorld::PlaceCollider(Collider* c) {
    RemovePlacement(c);
    // A value that makes StillAttached look the body up the first time it is asked.
    c->boundParents_ = c->boundBodies_ = ~0ul;
    Transform* tr = c->transform();
    const Vector3 scale = tr->lossyScale();
    // Recorded before the checks below, so that PreStep can tell for a rejected collider whether
    // its scale has changed since and another try is worthwhile.
    c->builtScale_ = scale;
    c->seenVersion_ = tr->version();
    c->seenLayer_ = c->gameObject()->layer();
    if (!IsFinite(c->center())) {
        Log::Warning(c->Describe() + " has a non-finite centre; ignored");
        return;
    }
    std::unique_ptr<btCollisionShape> shape = c->CreateShape(scale);
    if (!shape)
        return;  // the collider logged why
    shape->setUserPointer(c);
    c->shape_ = std::move(shape);

    Rigidbody* rb = FindBodyFor(c);
    if (rb && !c->isTrigger() && c->IsPrimitive()) {
        c->attached_ = rb;
        rb->solids_.push_back(c);
        // The collider gets no object of its own; RebuildBody puts its shape into the body.
        MarkDirty(rb);
        return;
    }
    if (rb && !c->isTrigger() && !rb->isKinematic_)
        Log::Warning(c->Describe() +
                     " is not part of the simulated shape of its body; it follows the body as a "
                     "moving surface");

    c->attached_ = rb;
    if (rb)
        rb->followers_.push_back(c);
    if (!c->info_)
        c->info_ = std::make_unique<PhysicsObjectInfo>();
    PhysicsObjectInfo& info = *c->info_;
    // The record is reused, so it is reset to defaults first; otherwise values from an earlier
    // placement, such as liveStep, would carry over.
    info = PhysicsObjectInfo{};
    info.collider = c;
    info.body = rb;
    info.layer = c->seenLayer_;
    info.trigger = c->isTrigger();

    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape_.get());
    obj->setWorldTransform(ToBt(ColliderWorldPosition(*c, scale), tr->rotation()));
    obj->setUserPointer(&info);
    obj->setFriction(kDefaultFriction);
    // A follower is kinematic, as its body moves it; without a body the object is static. The
    // extra trigger flag keeps contacts being found but removes the push.
    int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Static objects sleep (their bounds are refreshed by hand when they move); followers are
    // awake while their body is (PostStep), so their bounds follow it.
    obj->forceActivationState(rb ? ACTIVE_TAG : ISLAND_SLEEPING);
    c->object_ = std::move(obj);
    AddObject(c->object_.get(), false);
}

void PhysicsWorld::DestroyBody(Rigidbody* rb) {
    if (rb->body_) {
        WakeTouching(rb->body_.get());
        RemoveObject(rb->body_.get(), true);
    }
    // The body goes before the shapes it points at.
    rb->body_.reset();
    if (rb->compound_)
        impl_->graveyard.push_back(std::move(rb->compound_));
    rb->emptyShape_.reset();
    for (Collider* c : rb->solids_)
        c->childIndex_ = -1;
}

// Creates the Bullet body or updates the existing one from its solids, then adds it to the world
// again. Bullet puts a body's origin at its centre of mass, so child poses and the body pose are
// shifted by com_, and PostStep undoes the shift when it writes back.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    Transform* tr = rb->transform();
    const Vector3 pos = tr->position();
    const Quaternion rot = tr->rotation();
    const Quaternion inv = glm::inverse(rot);

    // Drop solids that left (they erase themselves, but be safe) and compute child poses.
    std::erase_if(rb->solids_, [&](Collider* c) { return !c->shape_ || c->attached_ != rb; });
    float total = 0.0f;
    Vector3 weighted(0.0f);
    for (Collider* c : rb->solids_) {
        const Transform* ct = c->transform();
        c->localPos_ = inv * (ColliderWorldPosition(*c, c->builtScale_) - pos);
        c->localRot_ = inv * ct->rotation();
        c->seenVersion_ = ct->version();
        // The floor keeps total above zero for a flat or zero-sized collider, so the division
        // below holds whenever there is a solid.
        const float v = std::max(c->Volume(c->builtScale_), 1e-9f);
        total += v;
        weighted += c->localPos_ * v;
    }
    // The centre of mass is the mean of solid positions weighted by volume. Volumes 1 and 3 at x =
    // 0 and x = 4 give 12 / 4 = 3, so the children end up at -3 and +1 around it.
    const Vector3 com = total > 0.0f ? weighted / total : Vector3(0.0f);

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionShape> newCompound;
    if (rb->solids_.empty()) {
        if (!rb->emptyShape_)
            rb->emptyShape_ = std::make_unique<btEmptyShape>();
        shape = rb->emptyShape_.get();
    } else if (rb->solids_.size() == 1 && glm::length(rb->solids_[0]->localPos_ - com) < 1e-6f &&
               std::fabs(std::fabs(rb->solids_[0]->localRot_.w) - 1.0f) < 1e-6f) {
        // A single solid is its own centre of mass, so the offset vanishes and only its rotation
        // can rule this out. A quaternion w of 1 or -1 both mean no rotation. Using the shape
        // directly saves the compound layer.
        shape = rb->solids_[0]->shape_.get();
        rb->solids_[0]->childIndex_ = 0;
    } else {
        // With more than 8 children the compound builds a bounding-volume tree to find the touched
        // ones; below that, testing them in turn is enough.
        auto compound = std::make_unique<btCompoundShape>(rb->solids_.size() > 8);
        for (std::size_t i = 0; i < rb->solids_.size(); ++i) {
            Collider* c = rb->solids_[i];
            compound->addChildShape(ToBt(c->localPos_ - com, c->localRot_), c->shape_.get());
            // The index must match the position in solids_, as ColliderOf uses the child index of
            // a contact to find its collider there.
            c->childIndex_ = static_cast<int>(i);
        }
        shape = compound.get();
        newCompound = std::move(compound);
    }

    const bool kinematic = rb->isKinematic_;
    const float mass = kinematic ? 0.0f : rb->mass_;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (rb->solids_.empty()) {
            // Without a shape there is nothing to derive inertia from. Two fifths of mass times
            // radius squared gives 0.2 on each axis for mass 2.
            const float i = 0.4f * mass * 0.25f;  // a solid ball of radius 0.5
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }

    // A body built for the first time starts with the velocities queued for it; an existing one
    // keeps what it has now. One that was kinematic until now starts at rest, so velocity derived
    // from scripted motion does not launch it.
    Vector3 keepVel = rb->pendingVelocity_, keepAng = rb->pendingAngular_;
    if (rb->body_) {
        keepVel = ToGlm(rb->body_->getLinearVelocity());
        keepAng = ToGlm(rb->body_->getAngularVelocity());
        RemoveObject(rb->body_.get(), true);
        if (rb->builtKinematic_ && !kinematic)
            keepVel = keepAng = Vector3(0.0f);
    }
    if (!rb->body_) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        rb->body_ = std::make_unique<btRigidBody>(ci);
    } else {
        // The body is out of the world here, as shape and mass should not change under a body
        // Bullet is tracking.
        rb->body_->setCollisionShape(shape);
        rb->body_->setMassProps(mass, inertia);
    }
    // Parked after the body has received its new shape, and freed when Flush ends.
    if (rb->compound_)
        impl_->graveyard.push_back(std::move(rb->compound_));
    rb->compound_ = std::move(newCompound);
    rb->com_ = com;

    btRigidBody* body = rb->body_.get();
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // Stops Bullet from overwriting the body's gravity with the world's when the body is added or
    // world gravity changes.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setFriction(kDefaultFriction);
    body->setRestitution(0.0f);
    const btTransform t = ToBt(pos + rot * com, rot);
    body->setWorldTransform(t);
    // With both poses equal, a kinematic body does not derive a velocity from the distance to its
    // former pose.
    body->setInterpolationWorldTransform(t);
    body->updateInertiaTensor();
    if (kinematic) {
        // A kinematic body never falls asleep by itself. It therefore counts as live in PostStep,
        // and a world that has one does not take the early exit in UpdateTriggers.
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        body->setLinearVelocity(ToBt(keepVel));
        body->setAngularVelocity(ToBt(keepAng));
    }
    rb->builtKinematic_ = kinematic;
    rb->pendingVelocity_ = rb->pendingAngular_ = Vector3(0.0f);
    rb->ApplyMaterial();

    if (!rb->info_)
        rb->info_ = std::make_unique<PhysicsObjectInfo>();
    *rb->info_ = PhysicsObjectInfo{};
    rb->info_->body = rb;
    rb->info_->isBody = true;
    rb->info_->dynamic = !kinematic;
    rb->info_->layer = rb->gameObject()->layer();
    body->setUserPointer(rb->info_.get());
    rb->seenLayer_ = rb->info_->layer;
    rb->seenVersion_ = tr->version();
    // Added last, because the broadphase filter reads the layer and flags from the record as soon
    // as the object is inserted.
    AddObject(body, true);
}

void PhysicsWorld::Flush() {
    // A flush started from within a flush returns at once; what it would have built is picked up
    // by the outer loop.
    if (flushing_)
        return;
    const bool matrixChanged = matrixVersion_ != Physics::matrixVersion();
    if (dirtyColliders_.empty() && dirtyBodies_.empty() && !matrixChanged)
        return;
    flushing_ = true;
    // Colliders first: they decide which body they join; then the bodies they dirtied.
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        std::vector<Collider*> cs;
        // Swapped out because placing can mark more objects, which would append to the list being
        // walked. The loop runs until both lists are empty.
        cs.swap(dirtyColliders_);
        for (Collider* c : cs) {
            // An entry may have left this world or been handled since it was listed.
            if (c->world_ != this || !c->dirty_)
                continue;
            c->dirty_ = false;
            PlaceCollider(c);
        }
        std::vector<Rigidbody*> bs;
        bs.swap(dirtyBodies_);
        for (Rigidbody* rb : bs) {
            if (rb->world_ != this || !rb->dirty_)
                continue;
            rb->dirty_ = false;
            RebuildBody(rb);
        }
    }
    if (matrixChanged) {
        matrixVersion_ = Physics::matrixVersion();
        RefreshAllProxies();
    }
    // Freed only now, when all marked bodies have been rebuilt and no longer point at replaced
    // shapes.
    impl_->graveyard.clear();
    flushing_ = false;
}

void PhysicsWorld::RefreshAllProxies() {
    // Drop pairs the matrix now forbids, then re-insert every object so that pairs it now
    // allows between objects that already overlap are found.
    StalePairRemover remover;
    impl_->world.getPairCache()->processAllOverlappingPairs(&remover, &impl_->dispatcher);
    for (Rigidbody* rb : bodies_)
        if (rb->body_) {
            RemoveObject(rb->body_.get(), true);
            AddObject(rb->body_.get(), true);
        }
    for (Collider* c : colliders_)
        if (c->object_) {
            RemoveObject(c->object_.get(), false);
            AddObject(c->object_.get(), false);
        }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::SyncTransforms() {
    // Passes the regular step length, so the next step does not see a changed dt and reapply
    // materials. It also carries out queued body moves.
    PreStep(Time::fixedDeltaTime());
}

// Brings Bullet up to date with the scene before a step. It flushes first so that the walk meets
// built objects, lets the walk place what merely moved and mark what needs rebuilding, and flushes
// again to build that.
void PhysicsWorld::PreStep(float dt) {
    Flush();
    Impl& im = *impl_;
    const Vector3 g = Physics::gravity();
    const bool gravityChanged = g != im.gravity;
    if (gravityChanged) {
        im.gravity = g;
        im.world.setGravity(ToBt(g));
    }
    const bool dtChanged = dt != im.builtFixedDt;
    im.builtFixedDt = dt;
    // A resting world: nothing moved, changed layer or scene since the last walk.
    if (!gravityChanged && !dtChanged && !movesQueued_ && seenChanges_ == Transform::ChangeCount())
        return;
    movesQueued_ = false;

    // Objects moved to another scene (kept across loads) go to that scene's world.
    std::vector<Rigidbody*> movedBodies;
    std::vector<Collider*> movedColliders;
    Scene* own = im.scene;

    for (Rigidbody* rb : bodies_) {
        if (own && SceneFor(*rb->gameObject()) != own) {
            movedBodies.push_back(rb);
            continue;
        }
        btRigidBody* body = rb->body_.get();
        if (!body)
            continue;
        Transform* tr = rb->transform();
        if (gravityChanged || dtChanged) {
            rb->ApplyMaterial();
        }
        const int layer = rb->gameObject()->layer();
        if (layer != rb->seenLayer_) {
            // Re-inserting the body makes the filter judge its pairs with the new layer; pairs
            // already in the cache would keep the old verdict.
            rb->seenLayer_ = rb->info_->layer = layer;
            RemoveObject(body, true);
            AddObject(body, true);
        }
        // Children moved relative to the body, scaled, or reparented away.
        for (Collider* c : rb->solids_) {
            const Transform* ct = c->transform();
            if (ct->version() == c->seenVersion_)
                continue;
            c->seenVersion_ = ct->version();
            if (!NearlyEqual(ct->lossyScale(), c->builtScale_, 1e-5f)) {
                MarkDirty(c);
                continue;
            }
            // A solid on the body's own object moves with it, so its local pose cannot have
            // changed.
            if (ct == tr)
                continue;
            if (c->attached_ != rb || !StillAttached(c)) {
                MarkDirty(c);
                continue;
            }
            const Quaternion inv = glm::inverse(tr->rotation());
            const Vector3 lp = inv * (ColliderWorldPosition(*c, c->builtScale_) - tr->position());
            // A moved body changes its children's versions as well, so the pose relative to the
            // body decides. Just a real shift of the collider's position within the body costs a
            // rebuild.
            if (!NearlyEqual(lp, c->localPos_, 1e-4f))
                MarkDirty(rb);
        }
        bool place = tr->version() != rb->seenVersion_;
        Vector3 pos = tr->position();
        Quaternion rot = tr->rotation();
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            if (rb->hasMovePosition_)
                pos = rb->movePosition_;
            if (rb->hasMoveRotation_)
                rot = rb->moveRotation_;
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            // If only one of the two was queued, the other keeps the transform's value. The write
            // raises the version, which is stamped below so that the next walk does not take it
            // for an outside move.
            tr->SetPositionAndRotation(pos, rot);
            place = true;
        }
        if (!place)
            continue;
        rb->seenVersion_ = tr->version();
        const btTransform t = ToBt(pos + rot * rb->com_, rot);
        // Kinematic bodies keep the old interpolation pose so that Bullet derives the velocity
        // that pushes what they move into, unless the move is a jump (placing a pooled object
        // somewhere else), which would fling whatever is at the new place.
        const bool jump =
            (t.getOrigin() - body->getWorldTransform().getOrigin()).length() > kKinematicJump;
        body->setWorldTransform(t);
        structureChanged_ = true;
        if (!rb->isKinematic_ || jump)
            body->setInterpolationWorldTransform(t);
        if (!rb->isKinematic_)
            body->activate(true);  // a teleport: no sweep, velocity kept
    }

    for (Collider* c : colliders_) {
        if (own && SceneFor(*c->gameObject()) != own) {
            movedColliders.push_back(c);
            continue;
        }
        Transform* tr = c->transform();
        // Marked earlier in this walk or before it; the flush at the end places it from scratch.
        if (c->dirty_)
            continue;
        const unsigned long version = tr->version();
        if (!c->shape_) {
            // Rejected shape: try again when the scale changes.
            if (version != c->seenVersion_) {
                c->seenVersion_ = version;
                if (!NearlyEqual(tr->lossyScale(), c->builtScale_, 1e-5f))
                    MarkDirty(c);
            }
            continue;
        }
        btCollisionObject* obj = c->object_.get();
        if (!obj)
            continue;  // a body's solid: handled with the body
        const int layer = c->gameObject()->layer();
        if (layer != c->seenLayer_) {
            c->seenLayer_ = c->info_->layer = layer;
            RemoveObject(obj, false);
            AddObject(obj, false);
        }
        if (c->attached_) {
            // Followers move with their body every step.
            if (version != c->seenVersion_) {
                c->seenVersion_ = version;
                if (!NearlyEqual(tr->lossyScale(), c->builtScale_, 1e-5f) || !StillAttached(c)) {
                    MarkDirty(c);
                    continue;
                }
            }
            obj->setWorldTransform(ToBt(ColliderWorldPosition(*c, c->builtScale_), tr->rotation()));
            if (!obj->isActive()) {
                im.world.updateSingleAabb(obj);  // a resting follower moved by hand
                structureChanged_ = true;
            }
            continue;
        }
        if (version == c->seenVersion_)
            continue;
        c->seenVersion_ = version;
        // A new scale needs a new shape, and a body found above means the static collider has to
        // join it. Otherwise moving the object is enough.
        if (!NearlyEqual(tr->lossyScale(), c->builtScale_, 1e-5f) || FindBodyFor(c)) {
            MarkDirty(c);
            continue;
        }
        obj->setWorldTransform(ToBt(ColliderWorldPosition(*c, c->builtScale_), tr->rotation()));
        im.world.updateSingleAabb(obj);
        // The manifolds still describe the old place, so this wakes bodies that rested there and
        // would otherwise hang in the air.
        WakeTouching(obj);
        structureChanged_ = true;
    }
    if (!movedBodies.empty() || !movedColliders.empty()) {
        for (Collider* c : movedColliders)
            Unregister(c);
        for (Rigidbody* rb : movedBodies)
            Unregister(rb);
        for (Rigidbody* rb : movedBodies)
            PhysicsWorld::Of(*rb->gameObject()->scene()).Register(rb);
        for (Collider* c : movedColliders)
            PhysicsWorld::Of(*c->gameObject()->scene()).Register(c);
    }
    Flush();
    // Read after the walk, so that poses it wrote itself do not force another walk.
    seenChanges_ = Transform::ChangeCount();
}

// Writes the poses of awake simulated bodies to their transforms and keeps the sleep state of
// followers equal to that of their body. It also counts live bodies and stamps liveStep, which
// UpdateTriggers needs, so it has to run before that.
void PhysicsWorld::PostStep() {
    liveBodies_ = 0;
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->body_.get();
        if (!body)
            continue;
        const bool active = body->isActive();
        const bool wasActive = rb->wasActive_;
        rb->wasActive_ = active;
        // A body asleep through the whole step, with nothing added since, has nothing to read.
        if (!active && !wasActive && !structureChanged_)
            continue;
        // Awake during this step's contact search: awake now, or fallen asleep at its end.
        if (active || wasActive) {
            ++liveBodies_;
            rb->info_->liveStep = steps_;
        }
        // Followers rest with their body: a resting trigger costs Bullet nothing per step and
        // still meets whatever moves into it.
        for (Collider* f : rb->followers_) {
            if (f->info_ && (active || wasActive))
                f->info_->liveStep = steps_;
            btCollisionObject* fo = f->object_.get();
            if (fo && fo->isActive() != active)
                fo->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
        }
        if (rb->isKinematic_ || !active)
            continue;
        Transform* tr = rb->transform();
        const btTransform& t = body->getWorldTransform();
        // Tested before anything is written, so the transform still holds the pose from before the
        // step and can serve as the way back.
        if (!IsFiniteBt(t) || !std::isfinite(body->getLinearVelocity().length2())) {
            Log::Error("Rigidbody on '" + rb->gameObject()->name() +
                       "' reached a non-finite pose; put back where it was and stopped");
            const Quaternion rot = tr->rotation();
            const btTransform back = ToBt(tr->position() + rot * rb->com_, rot);
            body->setWorldTransform(back);
            body->setInterpolationWorldTransform(back);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->clearForces();
            continue;
        }
        const Quaternion rot = ToGlm(t.getRotation());
        // Reverses the shift made when the body was placed: the origin in Bullet is the centre of
        // mass, the transform's position is not.
        const Vector3 pos = ToGlm(t.getOrigin()) - rot * rb->com_;
        tr->SetPositionAndRotation(pos, rot);
        rb->seenVersion_ = tr->version();
        // Moving the body changes its children's versions too. Stamping them keeps the next
        // PreStep from checking each solid for an outside move.
        for (Collider* c : rb->solids_)
            c->seenVersion_ = c->transform()->version();
    }
}

int PhysicsWorld::contactManifoldCount() const {
    // Includes manifolds that hold no contact points at the moment.
    return impl_->dispatcher.getNumManifolds();
}

void PhysicsWorld::FixedStep(float dt) {
    // Written this way round so that a NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    PreStep(dt);
    // Zero substeps makes Bullet advance by exactly dt in one step, with no accumulator or
    // interpolation of its own.
    impl_->world.stepSimulation(dt, 0);
    // Counted before PostStep and UpdateTriggers, which both stamp objects and pairs with the
    // number of the step just done.
    ++steps_;
    PostStep();
    UpdateTriggers();
}

// ---------------------------------------------------------------------------------------------
// Triggers

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    const PhysicsObjectInfo* info = InfoOf(obj);
    if (!info)
        return nullptr;
    if (!info->isBody)
        return info->collider;
    const Rigidbody* rb = info->body;
    if (rb->solids_.empty())
        return nullptr;
    // A child index means something just for a compound. A body using its single solid's shape
    // directly falls through to that solid.
    if (rb->compound_ && childIndex >= 0 && childIndex < static_cast<int>(rb->solids_.size()))
        return rb->solids_[static_cast<std::size_t>(childIndex)];
    return rb->solids_[0];
}

// Asleep now is not enough: an object that fell asleep at the end of this step was still searched,
// and liveStep equal to steps_ reveals it. Static objects are asleep and get no stamp, so they
// count as resting.
bool PhysicsWorld::Resting(const btCollisionObject* obj) const {
    const PhysicsObjectInfo* info = InfoOf(obj);
    return info && !obj->isActive() && info->liveStep != steps_;
}

bool PhysicsWorld::PairResting(const PairKey& key) const {
    // A standalone collider has its own object, while a solid is represented by its body. If
    // either side has neither, the pair does not count as resting and may end.
    auto objectOf = [](const Collider* c) -> const btCollisionObject* {
        if (c->object_)
            return c->object_.get();
        return c->attached_ ? c->attached_->body_.get() : nullptr;
    };
    const btCollisionObject* a = objectOf(key.a);
    const btCollisionObject* b = objectOf(key.b);
    return a && b && Resting(a) && Resting(b);
}

// Matches this step's touching pairs against pairs_. A pair not known before enters, a known one
// stays, and one not seen this step exits unless both sides rest. Lists are completed before the
// first callback runs, since callbacks may change the world.
void PhysicsWorld::UpdateTriggers() {
    // Pairs of two objects that slept through the contact search (and were not placed by
    // hand) stand as they were: they are not re-read and, like sleeping bodies, send no stay.
    const bool mayRest = !structureChanged_;
    // Cleared before the callbacks, so that whatever they add or remove counts for the next step.
    structureChanged_ = false;
    // A world asleep from end to end: no contact changed, so no pair can begin or end.
    if (mayRest && liveBodies_ == 0)
        return;
    // Lists borrowed from the last step (a step with pairs standing allocates nothing for
    // them) and handed back at the end; a callback that steps again gets fresh ones.
    std::vector<PairKey> enters = std::move(enterScratch_), stays = std::move(stayScratch_);
    enters.clear();
    stays.clear();
    btDispatcher& d = impl_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0)
            continue;
        const PhysicsObjectInfo* ia = InfoOf(m->getBody0());
        const PhysicsObjectInfo* ib = InfoOf(m->getBody1());
        if (!ia || !ib || (!ia->trigger && !ib->trigger))
            continue;
        if (mayRest && Resting(m->getBody0()) && Resting(m->getBody1()))
            continue;
        // Only a compound body can map different points to different colliders.
        const bool perPoint =
            (ia->isBody && ia->body->compound_) || (ib->isBody && ib->body->compound_);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance)
                continue;
            Collider* ca = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* cb = ColliderOf(m->getBody1(), pt.m_index1);
            if (!ca || !cb || ca == cb)
                continue;
            // Ordered by address, so the pair has one key whichever side Bullet lists first.
            const PairKey key = ca < cb ? PairKey{ca, cb} : PairKey{cb, ca};
            auto it = pairs_.find(key);
            if (it == pairs_.end()) {
                Pair p;
                p.a = Ref<Collider>(const_cast<Collider*>(key.a));
                p.b = Ref<Collider>(const_cast<Collider*>(key.b));
                // Stamped at once, so further contacts of the same pair do not add a stay in the
                // step in which it enters.
                p.seenStep = steps_;
                pairs_.emplace(key, std::move(p));
                enters.push_back(key);
            } else if (it->second.seenStep != steps_) {
                it->second.seenStep = steps_;
                stays.push_back(key);
            }
            // Without a compound, further points would name the same two colliders, so the first
            // touching one settles the manifold.
            if (!perPoint)
                break;
        }
    }
    std::vector<Pair> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seenStep != steps_ && !(mayRest && PairResting(it->first))) {
            exits.push_back(std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may disable or destroy colliders (which ends their pairs at once) and add new
    // ones; each delivery checks that both sides and the pair still exist.
    for (Pair& p : exits) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (a && b)
            Deliver(*a, *b, kExit);
        // Resolved again, as the first callback may have destroyed either side. The pair has
        // already left pairs_, so EndPairsOf cannot report this exit a second time.
        a = p.a.get();
        b = p.b.get();
        if (a && b)
            Deliver(*b, *a, kExit);
    }
    auto run = [this](const std::vector<PairKey>& keys, int kind) {
        for (const PairKey& key : keys) {
            auto it = pairs_.find(key);
            if (it == pairs_.end())
                continue;
            // Copied out of the map, because a callback may erase the entry and leave the iterator
            // dangling. The pair is looked up again before the second side is told.
            Ref<Collider> ra = it->second.a, rb = it->second.b;
            if (ra && rb)
                Deliver(*ra, *rb, kind);
            if (pairs_.find(key) == pairs_.end())
                continue;
            if (ra && rb)
                Deliver(*rb, *ra, kind);
        }
    };
    // Exits have gone out by now; enters follow, then stays.
    run(enters, kEnter);
    run(stays, kStay);
    enterScratch_ = std::move(enters);
    stayScratch_ = std::move(stays);
}

// Ends the collider's pairs outside the regular step. They are taken out of pairs_ before anyone
// is told, so callbacks may change the map.
void PhysicsWorld::EndPairsOf(Collider* c) {
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a == c || it->first.b == c) {
            ended.push_back(std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // The object going away is inactive; the one that stays hears that it left.
    for (Pair& p : ended) {
        Collider* other = p.a.raw() == c ? p.b.get() : p.a.get();
        // The departing collider is checked for each pair, since an earlier callback may have
        // destroyed it.
        if (other && IsLive(c))
            Deliver(*other, *c, kExit);
    }
}

void PhysicsWorld::Deliver(Collider& to, Collider& other, int kind) {
    // The collider's own object hears the event, and so does its body's object if that is a
    // different one. For a trigger on a child of a body, components on both the child and the body
    // are called.
    GameObject* targets[2] = {to.gameObject(), nullptr};
    if (Rigidbody* rb = to.attached_; rb && rb->gameObject() != to.gameObject())
        targets[1] = rb->gameObject();
    const Ref<Collider> otherRef(&other);
    for (GameObject* go : targets) {
        if (!go || !go->activeInHierarchy())
            continue;
        // By index: hooks may add components (or destroy this object, which the handle sees).
        const Ref<GameObject> goRef(go);
        for (std::size_t i = 1; goRef && i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            // Resolved before each call; once the other collider is gone there is nothing left to
            // report, so delivery stops for both targets.
            Collider* o = otherRef.get();
            if (!o)
                return;
            // Checked at the time of the call, so a component disabled by an earlier hook is
            // skipped.
            if (!comp->isActiveAndEnabled())
                continue;
            switch (kind) {
                case kEnter:
                    CallHook(comp, "OnTriggerEnter", [comp, o] { comp->OnTriggerEnter(*o); });
                    break;
                case kStay:
                    CallHook(comp, "OnTriggerStay", [comp, o] { comp->OnTriggerStay(*o); });
                    break;
                default:
                    CallHook(comp, "OnTriggerExit", [comp, o] { comp->OnTriggerExit(*o); });
                    break;
            }
        }
    }
}

}  // namespace Engine
