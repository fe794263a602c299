/*
 * Keeps a body's settings in plain fields and carries them over to a Bullet body that exists only
 * while the component is registered with a world. Mass and kinematic changes mark the component
 * dirty for the world to process, while drag, gravity and constraints are written straight to the
 * live body. Velocity and force calls go through Body(), which flushes pending changes first.
 * Velocities set without a body are kept as pending values, forces are dropped, and pose moves are
 * queued for the world.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Solves (1 - d)^dt = 1 - drag * dt for d. With drag 1 and dt 0.02, keep is 0.98 and d is 1 -
// 0.98^50, about 0.636; Bullet's (1 - 0.636)^0.02 gives 0.98 again. From drag * dt = 1 upwards the
// result is full damping.
float DragToDamping(float drag, float dt) {
    // Drag scales velocity by 1 - drag * dt per step; Bullet damping scales by (1 - d)^dt.
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    if (keep <= 0.0f)
        return 1.0f;
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// Gives 0 for a frozen axis and 1 for a free one, so multiplying by it removes frozen components:
// freezing only Y yields (1, 0, 1).
btVector3 AxisFactors(unsigned constraints, unsigned fx, unsigned fy, unsigned fz) {
    return btVector3((constraints & fx) ? 0.0f : 1.0f, (constraints & fy) ? 0.0f : 1.0f,
                     (constraints & fz) ? 0.0f : 1.0f);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// Covers destruction while still registered, so that the world does not keep a pointer to a dead
// component.
Rigidbody::~Rigidbody() {
    if (world_)
        world_->Unregister(this);
}

// Without a scene the component stays unregistered; setters then only store their values.
void Rigidbody::OnEnable() {
    if (Scene* s = PhysicsWorld::SceneFor(*gameObject()))
        PhysicsWorld::Of(*s).Register(this);
}

void Rigidbody::OnDisable() {
    if (world_)
        world_->Unregister(this);
}

btRigidBody* Rigidbody::Body() const {
    if (!world_)
        return nullptr;
    // Must precede the read of body_, because flushing applies the queued changes. Callers still
    // have to handle null.
    world_->Flush();
    return body_.get();
}

void Rigidbody::Changed() {
    if (world_)
        world_->MarkDirty(this);
}

// Uses body_ directly instead of Body(), so it does not flush; without a body it does nothing and
// the fields keep the values. The damping depends on the fixed time step at the moment of the
// call.
void Rigidbody::ApplyMaterial() {
    btRigidBody* b = body_.get();
    if (!b)
        return;
    const float dt = Time::fixedDeltaTime();
    b->setDamping(DragToDamping(drag_, dt), DragToDamping(angularDrag_, dt));
    b->setLinearFactor(
        AxisFactors(constraints_, FreezePositionX, FreezePositionY, FreezePositionZ));
    b->setAngularFactor(
        AxisFactors(constraints_, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
    // Bullet stores gravity per body, so switching it off means writing a zero vector here.
    b->setGravity(useGravity_ && !isKinematic_ ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::SetMass(float m) {
    if (!std::isfinite(m) || m <= 0.0f) {
        Log::Warning("Rigidbody on '" + gameObject()->name() + "': mass " + std::to_string(m) +
                     " is not positive; kept " + std::to_string(mass_));
        return;
    }
    if (m == mass_)
        return;
    mass_ = m;
    Changed();
}

void Rigidbody::SetDrag(float d) {
    // Unlike SetMass, bad input is not refused: a negative, infinite or NaN drag becomes 0.
    drag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
    ApplyMaterial();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
    ApplyMaterial();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value)
        return;
    isKinematic_ = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    ApplyMaterial();
    // Bullet does not move a sleeping body, so one at rest in mid-air would stay there after
    // gravity is switched on.
    if (body_ && value)
        body_->activate(true);
}

void Rigidbody::SetConstraints(unsigned c) {
    constraints_ = c & FreezeAll;
    // Has to run before the velocities are masked below, as it sets the factors they are
    // multiplied by. With Y frozen, a velocity of (3, 2, 1) becomes (3, 0, 1).
    ApplyMaterial();
    if (btRigidBody* b = body_.get()) {
        // Frozen axes stop at once.
        b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
        b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    }
}

// Changes only the rotation bits; frozen position axes stay as they are.
void Rigidbody::SetFreezeRotation(bool value) {
    SetConstraints(value ? (constraints_ | FreezeRotation)
                         : (constraints_ & ~static_cast<unsigned>(FreezeRotation)));
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Body())
        return ToGlm(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!IsFinite(v)) {
        Log::Warning("Rigidbody on '" + gameObject()->name() + "': ignored a non-finite velocity");
        return;
    }
    btRigidBody* b = Body();
    // This comes before the kinematic test, so a kinematic component without a body still stores
    // the value, while one with a body ignores it.
    if (!b) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic_)
        return;
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Body())
        return ToGlm(b->getAngularVelocity());
    return pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!IsFinite(w)) {
        Log::Warning("Rigidbody on '" + gameObject()->name() +
                     "': ignored a non-finite angular velocity");
        return;
    }
    btRigidBody* b = Body();
    if (!b) {
        pendingAngular_ = w;
        return;
    }
    if (isKinematic_)
        return;
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Called only for its flush, so that com_ is read after pending changes are applied.
    Body();
    return transform()->position() + transform()->rotation() * com_;
}

// Only records the target; a later call before the world consumes it replaces the earlier one. The
// world's flag tells it that some body has a move waiting.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!IsFinite(p)) {
        Log::Warning("Rigidbody on '" + gameObject()->name() +
                     "': ignored a non-finite MovePosition");
        return;
    }
    movePosition_ = p;
    hasMovePosition_ = true;
    if (world_)
        world_->movesQueued_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    // A quaternion of almost zero length has no usable direction and would break the normalisation
    // below.
    if (!IsFiniteQ(q) || glm::length(q) < 1e-6f) {
        Log::Warning("Rigidbody on '" + gameObject()->name() +
                     "': ignored an invalid MoveRotation");
        return;
    }
    moveRotation_ = glm::normalize(q);
    hasMoveRotation_ = true;
    if (world_)
        world_->movesQueued_ = true;
}

// The modes differ in mass and time. For mass 2 and a force of 10, ignoring damping, one 0.02 s
// step adds 0.1 to the velocity with Force and 0.2 with Acceleration; Impulse adds 5 at once and
// VelocityChange 10.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!IsFinite(f)) {
        Log::Warning("Rigidbody on '" + gameObject()->name() + "': ignored a non-finite force");
        return;
    }
    btRigidBody* b = Body();
    if (!b || isKinematic_)
        return;
    const btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(v * mass_);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Bullet applies the axis factors itself for forces and impulses, but not when the
            // velocity is set directly, so they are multiplied in here.
            b->setLinearVelocity(b->getLinearVelocity() + v * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    AddForce(transform()->rotation() * f, mode);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!IsFinite(t)) {
        Log::Warning("Rigidbody on '" + gameObject()->name() + "': ignored a non-finite torque");
        return;
    }
    btRigidBody* b = Body();
    if (!b || isKinematic_)
        return;
    const btVector3 v = ToBt(t);
    // World inertia from the inverse one (frozen axes have no inverse inertia and get none).
    auto inertiaTimes = [b](const btVector3& a) {
        // Inverse values of (0.5, 0, 0.25) become (2, 0, 4); the test also avoids a division by
        // zero.
        const btVector3 inv = b->getInvInertiaDiagLocal();
        const btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                             inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& r = b->getWorldTransform().getBasis();
        // The diagonal inertia holds only in the body's own axes: the vector is turned into them,
        // scaled, and turned back to world space.
        return r * ((r.transpose() * a) * diag);
    };
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(v);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(inertiaTimes(v));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Body();
    return b && !isKinematic_ && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Body(); b && !isKinematic_)
        b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Body();
    if (!b || isKinematic_)
        return;
    // Cleared before sleeping, so the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace Engine
