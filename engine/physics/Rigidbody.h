#pragma once
// A simulated (or kinematic) body. Its shape is made of the solid primitive colliders on its
// object and on descendants that have no rigid body of their own. Adding one to an object
// with static colliders makes them simulated; removing it makes them static again.
//
// Units: metres, kilograms, seconds; angular values in radians per second.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;

namespace Engine {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Positive and finite; anything else is logged and ignored.
    void SetMass(float m);
    // Linear damping per second (0 = none): each step scales velocity by 1 - drag * dt.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned c);
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool value);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Pose of the body (the object's transform after the last step).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    // Moves the body to the pose in the next step. A kinematic body sweeps there and pushes
    // what is in the way; a dynamic one is placed there keeping its velocity.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // The Bullet body after pending changes are applied; null while not in a world.
    btRigidBody* Body() const;
    void Changed();
    void ApplyMaterial();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    unsigned constraints_ = 0;
    Vector3 pendingVelocity_{0};
    Vector3 pendingAngular_{0};
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_{0};
    Quaternion moveRotation_{1, 0, 0, 0};

    // World state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    bool dirty_ = false;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> compound_;  // null when the body uses a collider's shape
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<struct PhysicsObjectInfo> info_;
    std::vector<Collider*> solids_;     // compound children, in order
    std::vector<Collider*> followers_;  // triggers and meshes moving with the body
    bool wasActive_ = false;            // awake at the end of the last step
    Vector3 com_{0};                    // centre of mass in the body's local frame
    bool builtKinematic_ = false;
    unsigned long seenVersion_ = ~0ul;
    int seenLayer_ = -1;
};

}  // namespace Engine
