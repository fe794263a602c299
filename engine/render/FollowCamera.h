#pragma once
// Smoothly follows a target from an offset and looks at it. Generic: works for any object
// with a transform; the offset can turn with the target's heading (chase camera) or stay
// fixed in the world (top-down camera). Runs in LateUpdate, after the target moved.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine::Render {

class FollowCamera : public Component {
public:
    Ref<Transform> target;
    Vector3 offset{0, 6, -8};
    bool offsetFollowsHeading = true;  // rotate the offset with the target's yaw
    Vector3 lookOffset{0, 1, 0};       // point looked at, relative to the target
    float positionSmoothing = 6.0f;    // per second; 0 snaps
    float rotationSmoothing = 10.0f;   // per second; 0 snaps
    bool useUnscaledTime = false;
    // Keeps the camera out of walls: given the point looked at and the wanted position, the
    // position to use instead (pulled in toward the target). None: the wanted position.
    std::function<Vector3(const Vector3& lookAt, const Vector3& wanted)> keepClear;

    // Jumps to the follow pose at once (after a teleport or a scene start).
    void SnapToTarget();
    Vector3 DesiredPosition() const;

    void Start() override;
    void LateUpdate() override;

private:
    Quaternion LookRotationAt(const Vector3& from) const;
};

}  // namespace Engine::Render
