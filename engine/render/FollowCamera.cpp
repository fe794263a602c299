/*
 * Moves its object toward a pose computed from a target: first the position, then the rotation
 * that looks from there at a point near the target. Start jumps to the pose; LateUpdate eases
 * toward it.
 */
#include "engine/render/FollowCamera.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Engine::Render {

Vector3 FollowCamera::DesiredPosition() const {
    const Transform* t = target.get();
    if (!t)
        return transform()->position();
    Vector3 off = offset;
    if (offsetFollowsHeading) {
        Vector3 fwd = t->forward();
        fwd.y = 0;
        // A target facing straight up or down has no heading, so the offset stays unrotated.
        if (SqrMagnitude(fwd) > 1e-8f)
            off = LookRotation(Normalized(fwd)) * offset;
    }
    const Vector3 wanted = t->position() + off;
    return keepClear ? keepClear(t->position() + lookOffset, wanted) : wanted;
}

// Reads target without a check, so callers must have made sure it is set.
Quaternion FollowCamera::LookRotationAt(const Vector3& from) const {
    const Vector3 dir = target->position() + lookOffset - from;
    if (SqrMagnitude(dir) < 1e-8f)
        return transform()->rotation();
    return LookRotation(Normalized(dir));
}

void FollowCamera::SnapToTarget() {
    if (!target)
        return;
    const Vector3 p = DesiredPosition();
    transform()->SetPositionAndRotation(p, LookRotationAt(p));
}

void FollowCamera::Start() {
    SnapToTarget();
}

void FollowCamera::LateUpdate() {
    if (!target)
        return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Also rejects NaN; stopped time leaves the camera where it is.
    if (!(dt > 0))
        return;
    // Frame-rate independent exponential smoothing.
    auto blend = [dt](float rate) { return rate > 0 ? 1.0f - std::exp(-rate * dt) : 1.0f; };
    Transform* self = transform();
    // At rate 6 and 1/60 s the blend is 1 - exp(-0.1), about 9.5% of the gap.
    Vector3 p = glm::mix(self->position(), DesiredPosition(), blend(positionSmoothing));
    // Smoothing must not carry the camera through a wall on its way.
    if (keepClear)
        p = keepClear(target->position() + lookOffset, p);
    // Aims from the corrected position, not the wanted one.
    const Quaternion r = glm::slerp(self->rotation(), LookRotationAt(p), blend(rotationSmoothing));
    self->SetPositionAndRotation(p, glm::normalize(r));
}

}  // namespace Engine::Render
