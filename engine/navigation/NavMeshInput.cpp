/*
 * Collects world-space triangles and solid prisms for a navigation mesh build, then filters out
 * what cannot be built. AddBox and AddQuad go through Append, which keeps vertices, indices and
 * areas in step; boxes also add an upright prism whose footprint comes from Hull. Bad indices and
 * non-finite points are let in, marked so that they can be recognised later. SanitizeNavMeshInput
 * copies what is usable, counts the rest and leaves its input unchanged.
 */
#include "engine/navigation/NavMeshInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void NavMeshInput::Clear() {
    vertices.clear();
    indices.clear();
    areas.clear();
    solids.clear();
}

void NavMeshInput::Append(const std::vector<Vector3>& verts, const std::vector<int>& tris,
                          NavArea area, const Matrix4& toWorld) {
    // Keep the per-triangle area list in step with the triangles already present.
    if (areas.size() < static_cast<std::size_t>(triangleCount()))
        areas.resize(static_cast<std::size_t>(triangleCount()), NavArea::Walkable);
    // Taken before the new vertices go in, so local indices can be shifted past those already
    // present: with 8 vertices stored, local index 2 becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : verts)
        vertices.push_back(Vector3(toWorld * Vector4(v, 1.0f)));
    // One or two leftover indices are ignored; adding them would shift the corners of triangles
    // appended later.
    const std::size_t whole = tris.size() - tris.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        const int idx = tris[i];
        // Out-of-range indices stay out of range so that sanitizing reports them.
        indices.push_back(idx >= 0 && idx < static_cast<int>(verts.size()) ? base + idx : -1);
    }
    areas.resize(static_cast<std::size_t>(triangleCount()), area);
}

namespace {

// Positive when o, a, b turn left, zero when they are collinear. The products are taken in double
// to limit rounding in the sign.
double Cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Convex hull (monotone chain), counter-clockwise, without collinear points.
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3)
        return p;
    std::vector<Vector2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Drops the last point while it makes a right turn or lies on a straight line: for (0,0),
        // (1,0), (2,0) the middle point goes.
        while (k >= 2 && Cross2(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // Walks back over the sorted points for the other side. The limit t keeps this pass from
    // popping points of the first chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross2(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The second pass ends on the starting point again, so that duplicate is cut off. Collinear
    // input leaves two points, which sanitizing drops.
    h.resize(k - 1);
    return h;
}

// Shoelace formula; the absolute value makes the result independent of the winding.
double FootprintArea(const std::vector<Vector2>& f) {
    double a = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const Vector2& p = f[i];
        const Vector2& q = f[(i + 1) % f.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::fabs(a) * 0.5;
}

}  // namespace

void NavMeshInput::AddSolid(const std::vector<Vector3>& points) {
    NavSolid s;
    std::vector<Vector2> xz;
    // With no points the range stays infinite, and sanitizing drops the solid for it.
    s.minY = std::numeric_limits<float>::infinity();
    s.maxY = -std::numeric_limits<float>::infinity();
    bool finite = true;
    for (const Vector3& p : points) {
        xz.emplace_back(p.x, p.z);
        s.minY = std::min(s.minY, p.y);
        s.maxY = std::max(s.maxY, p.y);
        finite &= IsFinite(p);
    }
    // Bad points are kept as they are so that sanitizing reports the solid.
    s.footprint = finite ? Hull(xz) : xz;
    // std::min and std::max keep the old value when the new one is NaN, so a NaN height would
    // otherwise vanish from the range.
    if (!finite)
        s.minY = std::numeric_limits<float>::quiet_NaN();
    solids.push_back(std::move(s));
}

void NavMeshInput::AddBox(const Vector3& center, const Vector3& size, NavArea area) {
    Matrix4 m(1.0f);
    m[3] = Vector4(center, 1.0f);
    AddBox(m, size, area);
}

void NavMeshInput::AddBox(const Matrix4& toWorld, const Vector3& size, NavArea area) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    v.reserve(8);
    // Bits 0, 1 and 2 of i choose the +x, +y and +z side: corner 5 (binary 101) is +x, -y, +z. The
    // triangle table depends on this numbering.
    for (int i = 0; i < 8; ++i)
        v.push_back(Vector3(toWorld * Vector4((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                              (i & 4) ? h.z : -h.z, 1.0f)));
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
    // The prism stays upright, so for a tilted box it encloses more than the box itself.
    AddSolid(v);
}

// Only min.y sets the height; max.y is not read. The winding faces up as long as min is below max
// in x and z.
void NavMeshInput::AddQuad(const Vector3& min, const Vector3& max, NavArea area) {
    const float y = min.y;
    const std::vector<Vector3> v = {
        {min.x, y, min.z}, {max.x, y, min.z}, {max.x, y, max.z}, {min.x, y, max.z}};
    Append(v, {0, 2, 1, 0, 3, 2}, area);
}

NavMeshInput SanitizeNavMeshInput(const NavMeshInput& in, NavMeshInputReport* report) {
    NavMeshInputReport r;
    NavMeshInput out;
    // Vertices are copied whole, unused ones too, so the kept triangles need no renumbering.
    out.vertices = in.vertices;
    const int n = in.triangleCount();
    const int nv = static_cast<int>(in.vertices.size());
    out.indices.reserve(in.indices.size());
    out.areas.reserve(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        const int a = in.CornerIndex(t, 0), b = in.CornerIndex(t, 1), c = in.CornerIndex(t, 2);
        // Has to come before Corner, which reads the vertex list without a range check.
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) {
            ++r.badIndex;
            continue;
        }
        const Vector3 &pa = in.Corner(t, 0), &pb = in.Corner(t, 1), &pc = in.Corner(t, 2);
        if (!IsFinite(pa) || !IsFinite(pb) || !IsFinite(pc)) {
            ++r.nonFinite;
            continue;
        }
        const Vector3 cr = glm::cross(pb - pa, pc - pa);
        const float area2 = glm::length(cr);
        // The limit grows with the longest edge squared: at 100 m it is 0.01, so the triangle must
        // be more than 0.1 mm high. The negated comparisons also reject NaN.
        const float scale =
            std::max({SqrMagnitude(pb - pa), SqrMagnitude(pc - pa), SqrMagnitude(pc - pb)});
        // Zero-area or needle triangles (relative to their size) carry no surface.
        if (a == b || b == c || a == c || !(area2 > 1e-6f * scale) || !(area2 > 1e-12f)) {
            ++r.degenerate;
            continue;
        }
        out.indices.insert(out.indices.end(), {a, b, c});
        out.areas.push_back(in.AreaOf(t));
        ++r.kept;
    }
    // An incomplete last triangle counts as one bad index.
    if (in.indices.size() % 3 != 0)
        ++r.badIndex;
    for (const NavSolid& sol : in.solids) {
        bool finite = std::isfinite(sol.minY) && std::isfinite(sol.maxY);
        for (const Vector2& p : sol.footprint)
            finite &= std::isfinite(p.x) && std::isfinite(p.y);
        if (!finite || sol.footprint.size() < 3 || !(sol.maxY > sol.minY) ||
            !(FootprintArea(sol.footprint) > 1e-6)) {
            ++r.solidsDropped;
            continue;
        }
        out.solids.push_back(sol);
        ++r.solidsKept;
    }
    if (r.dropped() > 0)
        Log::Warning(
            "Navigation: dropped " + std::to_string(r.dropped() - r.solidsDropped) + " of " +
            std::to_string(n) + " input triangles (" + std::to_string(r.nonFinite) +
            " with non-finite corners, " + std::to_string(r.badIndex) + " with bad indices, " +
            std::to_string(r.degenerate) + " degenerate) and " + std::to_string(r.solidsDropped) +
            " of " + std::to_string(in.solids.size()) + " solids");
    if (report)
        *report = r;
    return out;
}

}  // namespace Engine
