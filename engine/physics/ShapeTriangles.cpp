/*
 * Builds coarse triangle hulls around the origin and appends them to the caller's vertex and index
 * lists. Each builder notes the list sizes on entry, offsets its indices by the vertices already
 * there, and finally has FaceOutwards fix the winding of its own triangles. The tables and loops
 * therefore need not care about winding order.
 */
#include "engine/physics/ShapeTriangles.h"

#include <utility>

namespace Engine::ShapeMesh {

// Compares each triangle's normal with its centroid as seen from the origin and swaps two corners
// if they point opposite ways. This needs a convex hull with the origin inside; triangles before
// first are left alone.
void FaceOutwards(const std::vector<Vector3>& v, std::vector<int>& idx, std::size_t first) {
    for (std::size_t i = first; i + 2 < idx.size(); i += 3) {
        const Vector3& a = v[static_cast<std::size_t>(idx[i])];
        const Vector3& b = v[static_cast<std::size_t>(idx[i + 1])];
        const Vector3& c = v[static_cast<std::size_t>(idx[i + 2])];
        const Vector3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f) < 0.0f)
            std::swap(idx[i + 1], idx[i + 2]);
    }
}

void Box(const Vector3& h, std::vector<Vector3>& v, std::vector<int>& idx) {
    const int base = static_cast<int>(v.size());
    const std::size_t first = idx.size();
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        v.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    static const int tris[] = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                               1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    for (int t : tris)
        idx.push_back(base + t);
    FaceOutwards(v, idx, first);
}

void Capsule(float radius, float cylinder, int axis, std::vector<Vector3>& v,
             std::vector<int>& idx) {
    constexpr int kSegments = 8;
    constexpr int kRings = 6;  // even: the equator splits the two caps
    const float half = cylinder * 0.5f;
    // Points are made along Y and then turned. The Z case swaps two coordinates, which mirrors the
    // hull and flips its winding; FaceOutwards undoes that.
    auto put = [&](float x, float y, float z) {
        Vector3 p(x, y, z);
        if (axis == 0)
            p = Vector3(y, -x, z);
        else if (axis == 2)
            p = Vector3(x, z, y);
        v.push_back(p);
    };
    const int base = static_cast<int>(v.size());
    const std::size_t first = idx.size();
    put(0, radius + half, 0);  // top pole
    std::vector<float> ringAngle, ringOffset;
    for (int k = 1; k < kRings; ++k) {
        const float theta = Mathf::PI * static_cast<float>(k) / kRings;
        // The equator ring is doubled, once per cap, and the band between the copies forms the
        // cylinder wall. That gives 6 rings and 50 vertices, against 5 rings and 42 vertices for a
        // sphere.
        if (k == kRings / 2 && half > 0.0f) {
            ringAngle.push_back(theta);
            ringOffset.push_back(half);
            ringAngle.push_back(theta);
            ringOffset.push_back(-half);
            continue;
        }
        ringAngle.push_back(theta);
        ringOffset.push_back(k < kRings / 2 ? half : -half);
    }
    for (std::size_t r = 0; r < ringAngle.size(); ++r)
        for (int s = 0; s < kSegments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            const float sr = std::sin(ringAngle[r]) * radius;
            put(sr * std::cos(phi), std::cos(ringAngle[r]) * radius + ringOffset[r],
                sr * std::sin(phi));
        }
    put(0, -radius - half, 0);  // bottom pole
    const int rings = static_cast<int>(ringAngle.size());
    const int bottom = base + 1 + rings * kSegments;
    // The modulo closes the seam: segment 8 is segment 0 again.
    auto at = [&](int r, int s) { return base + 1 + r * kSegments + (s % kSegments); };
    for (int s = 0; s < kSegments; ++s) {
        idx.insert(idx.end(), {base, at(0, s + 1), at(0, s)});
        idx.insert(idx.end(), {bottom, at(rings - 1, s), at(rings - 1, s + 1)});
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            idx.insert(idx.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            idx.insert(idx.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    FaceOutwards(v, idx, first);
}

}  // namespace Engine::ShapeMesh
