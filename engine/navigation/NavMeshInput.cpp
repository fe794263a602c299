#include "engine/navigation/NavMeshInput.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

void NavMeshInput::Clear() {
    vertices.clear();
    indices.clear();
    areas.clear();
}

void NavMeshInput::Append(const std::vector<Vector3>& verts, const std::vector<int>& tris,
                          NavArea area, const Matrix4& toWorld) {
    // Keep the per-triangle area list in step with the triangles already present.
    if (areas.size() < static_cast<std::size_t>(triangleCount()))
        areas.resize(static_cast<std::size_t>(triangleCount()), NavArea::Walkable);
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : verts)
        vertices.push_back(Vector3(toWorld * Vector4(v, 1.0f)));
    const std::size_t whole = tris.size() - tris.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        const int idx = tris[i];
        // Out-of-range indices stay out of range so that sanitizing reports them.
        indices.push_back(idx >= 0 && idx < static_cast<int>(verts.size()) ? base + idx : -1);
    }
    areas.resize(static_cast<std::size_t>(triangleCount()), area);
}

void NavMeshInput::AddBox(const Vector3& center, const Vector3& size, NavArea area) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(center +
                    Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Outward-facing (counter-clockwise seen from outside, as Recast expects for up = +y).
    static const std::vector<int> tris = {
        0, 1, 5, 0, 5, 4,  // bottom (y-)
        2, 6, 7, 2, 7, 3,  // top (y+)
        0, 4, 6, 0, 6, 2,  // x-
        1, 3, 7, 1, 7, 5,  // x+
        0, 2, 3, 0, 3, 1,  // z-
        4, 5, 7, 4, 7, 6,  // z+
    };
    Append(v, tris, area);
}

void NavMeshInput::AddQuad(const Vector3& min, const Vector3& max, NavArea area) {
    const float y = min.y;
    const std::vector<Vector3> v = {
        {min.x, y, min.z}, {max.x, y, min.z}, {max.x, y, max.z}, {min.x, y, max.z}};
    Append(v, {0, 2, 1, 0, 3, 2}, area);
}

NavMeshInput SanitizeNavMeshInput(const NavMeshInput& in, NavMeshInputReport* report) {
    NavMeshInputReport r;
    NavMeshInput out;
    out.vertices = in.vertices;
    const int n = in.triangleCount();
    const int nv = static_cast<int>(in.vertices.size());
    out.indices.reserve(in.indices.size());
    out.areas.reserve(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        const int a = in.indices[3 * t], b = in.indices[3 * t + 1], c = in.indices[3 * t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) {
            ++r.badIndex;
            continue;
        }
        const Vector3 &pa = in.vertices[a], &pb = in.vertices[b], &pc = in.vertices[c];
        if (!IsFinite(pa) || !IsFinite(pb) || !IsFinite(pc)) {
            ++r.nonFinite;
            continue;
        }
        const Vector3 cr = glm::cross(pb - pa, pc - pa);
        const float area2 = glm::length(cr);
        const float scale =
            std::max({SqrMagnitude(pb - pa), SqrMagnitude(pc - pa), SqrMagnitude(pc - pb)});
        // Zero-area or needle triangles (relative to their size) carry no surface.
        if (a == b || b == c || a == c || !(area2 > 1e-6f * scale) || !(area2 > 1e-12f)) {
            ++r.degenerate;
            continue;
        }
        out.indices.insert(out.indices.end(), {a, b, c});
        out.areas.push_back(static_cast<std::size_t>(t) < in.areas.size() ? in.areas[t]
                                                                          : NavArea::Walkable);
        ++r.kept;
    }
    if (in.indices.size() % 3 != 0)
        ++r.badIndex;
    if (r.dropped() > 0)
        Log::Warning("Navigation: dropped " + std::to_string(r.dropped()) + " of " +
                     std::to_string(n) + " input triangles (" + std::to_string(r.nonFinite) +
                     " with non-finite corners, " + std::to_string(r.badIndex) +
                     " with bad indices, " + std::to_string(r.degenerate) + " degenerate)");
    if (report)
        *report = r;
    return out;
}

}  // namespace Engine
