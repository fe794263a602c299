/*
 * Converts between directions, rotations and Euler angles by way of 3x3 matrices, handling the
 * degenerate directions separately.
 */
#include "engine/core/Math.h"

namespace Engine {

Quaternion LookRotation(const Vector3& dirIn, const Vector3& upIn) {
    Vector3 f = Normalized(dirIn);
    if (SqrMagnitude(f) < 1e-12f)
        return Quaternion(1, 0, 0, 0);
    // When up is parallel to the direction the cross product vanishes, so the X axis stands in for
    // up.
    Vector3 r = glm::cross(upIn, f);
    if (SqrMagnitude(r) < 1e-12f)
        r = glm::cross(Vector3(1, 0, 0), f);
    r = Normalized(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Vector3 EulerAngles(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    const float sx = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees, Y and Z turn about the same axis; z is fixed at 0 and y takes the
    // whole turn.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Maps negative angles upwards: -90 becomes 270.
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0)
            d += 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace Engine
