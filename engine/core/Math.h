/*
 * Gives the runtime its vector, color and rotation vocabulary as glm aliases, constants and small
 * inline helpers. Angles enter in degrees and are converted to radians just before glm is called.
 * Euler composes a rotation, and EulerAngles takes one apart in the same axis order, so the two
 * must change together.
 */
#pragma once
// Vector and rotation types used across the runtime; thin names over glm.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// A default-constructed color is opaque white, and the three-argument form is opaque too. Equality
// compares the floats exactly.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    bool operator==(const Color&) const = default;
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vec3

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Needs lo <= hi; with the bounds swapped, the result is hi whatever the value.
inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// t is clamped, so the result does not extrapolate: Lerp(2, 10, 1.5) gives 10, and t = 0.25 gives
// 4.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Lands exactly on the target once it is within reach, so repeated calls do not oscillate around
// it: with a step of 3 towards 10, 9 becomes 10 while 0 becomes 3. maxDelta should not be
// negative, as that would step away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta)
        return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is 1 or -1 and can be used as a factor without wiping out
// a value.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
}  // namespace Mathf

inline Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    // Unity order: rotate about Z, then X, then Y (applied right to left: Y * X * Z).
    const Quaternion qx = glm::angleAxis(xDeg * Mathf::Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(yDeg * Mathf::Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(zDeg * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}
inline Quaternion Euler(const Vector3& deg) {
    return Euler(deg.x, deg.y, deg.z);
}
// The axis may have any length except zero, since it is normalized by division here.
inline Quaternion AngleAxis(float deg, const Vector3& axis) {
    return glm::angleAxis(deg * Mathf::Deg2Rad, glm::normalize(axis));
}
// Rotation whose forward (+Z) looks along dir with the given up.
Quaternion LookRotation(const Vector3& dir, const Vector3& up = Vec3::up);
// Euler angles in degrees (0..360) in the same convention as Euler().
Vector3 EulerAngles(const Quaternion& q);
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Skips the square root; compare it with a squared threshold, such as 1e-12 for a length of 1e-6.
inline float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
inline float Magnitude(const Vector3& v) {
    return std::sqrt(glm::dot(v, v));
}
// Vectors of length 1e-6 or less give the zero vector instead of a division by almost nothing.
// LookRotation relies on this to recognize a missing direction.
inline Vector3 Normalized(const Vector3& v) {
    const float m = Magnitude(v);
    return m > 1e-6f ? v / m : Vector3(0);
}

}  // namespace Engine
