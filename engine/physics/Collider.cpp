/*
 * Ties a collider's enabled state and parameters to its scene's physics world. Enabling registers
 * it, disabling unregisters it, and a changed parameter only marks it dirty, leaving the rebuild
 * to the world. Queries that depend on built state flush the world first, and give null or an
 * empty box when the collider has no world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Teardown calls OnDisable first; this only covers objects freed without it.
    if (world_)
        world_->Unregister(this);
}

void Collider::OnEnable() {
    if (Scene* s = PhysicsWorld::SceneFor(*gameObject()))
        PhysicsWorld::Of(*s).Register(this);
}

void Collider::OnDisable() {
    if (world_)
        world_->Unregister(this);
}

void Collider::ShapeChanged() {
    if (world_)
        world_->MarkDirty(this);
}

void Collider::SetIsTrigger(bool value) {
    // An unchanged value returns early and so does not mark the shape dirty.
    if (isTrigger_ == value)
        return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    if (!IsFinite(c)) {
        Log::Warning(Describe() + ": ignored a non-finite centre");
        return;
    }
    center_ = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_)
        return nullptr;
    world_->Flush();
    return attached_;
}

Bounds Collider::bounds() const {
    Bounds b;
    if (!world_)
        return b;
    world_->Flush();
    // The test follows the flush because pending changes may alter shape_.
    if (!shape_)
        return b;
    const Transform* t = transform();
    const Quaternion rot = t->rotation();
    // The centre is in local units, so it is scaled, then rotated, then moved: centre (1, 0, 0) at
    // scale 2 lies 2 units along the object's own X axis.
    const Vector3 pos = t->position() + rot * (center_ * builtScale_);
    btVector3 mn, mx;
    shape_->getAabb(ToBt(pos, rot), mn, mx);
    b.min = ToGlm(mn);
    b.max = ToGlm(mx);
    return b;
}

std::string Collider::Describe() const {
    return std::string(KindName()) + " on '" +
           (gameObject() ? gameObject()->name() : std::string("?")) + "'";
}

}  // namespace Engine
