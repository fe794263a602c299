/*
 * Builds flat-shaded triangle lists from primitives and holds the finished geometry, whose CPU
 * copy can be handed over and rebuilt. The builder's shapes all end in Push, which transforms a
 * triangle, corrects its winding, drops it if degenerate and gives its corners the face normal;
 * Build then copies the list into a Mesh. The mesh keeps its triangle count and bounds apart from
 * the vertices, so both can be read while the copy is away. FlatNormal serves both sides: the
 * builder writes normals with it, and a restored copy gets its normals back from it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine::Render {
namespace {

constexpr float kTwoPi = 6.28318530717958f;

// Starts from the first vertex and not from zero, so geometry away from the origin does not get
// bounds stretched to it. No vertices give a zero-size box at the origin.
Bounds ComputeBounds(const std::vector<Vertex>& vertices) {
    if (vertices.empty())
        return {};
    Bounds b{vertices.front().position, vertices.front().position};
    for (const auto& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

Vertex V(Vector3 p, Vector2 uv = {0, 0}) {
    Vertex v;
    v.position = p;
    v.uv = uv;
    return v;
}

// Axes of a face with outward normal n such that cross(u, v) == n.
void FaceAxes(Vector3 n, Vector3& u, Vector3& v) {
    // Faces pointing up or down take Z as v, because Y would be parallel to n and the cross
    // product zero. For n = (1, 0, 0), v is (0, 1, 0) and u is (0, 0, -1).
    v = std::fabs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    u = glm::cross(v, n);
}

constexpr Vector3 kFaceNormals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                     {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};

}  // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::string name) : name_(std::move(name)) {
    SetVertices(std::move(vertices));
}

void Mesh::SetVertices(std::vector<Vertex> vertices) {
    vertices.resize(vertices.size() - vertices.size() % 3);
    // A copy handed over earlier describes the old geometry, so that state goes before the new
    // vertices come in.
    copy_.Forget();
    vertices_ = std::move(vertices);
    triangles_ = vertices_.size() / 3;
    // The cached answer was for the old normals; -1 makes the next NormalsAreFlat call scan again.
    flatNormals_ = -1;
    bounds_ = ComputeBounds(vertices_);
    Touch();
}

const std::vector<Vertex>& Mesh::Vertices() const {
    RestoreCpuCopy();
    return vertices_;
}

void Mesh::SetCpuCopy(CpuCopy policy) {
    copy_.policy = policy;
    if (policy == CpuCopy::Keep)
        RestoreCpuCopy();
}

// Recomputes every face normal and stops at the first mismatch or degenerate triangle. The answer
// stays cached until SetVertices. An empty list would count as flat, but ReleaseCpuCopy turns that
// case away before asking.
bool Mesh::NormalsAreFlat() const {
    if (flatNormals_ < 0) {
        flatNormals_ = 1;
        for (std::size_t i = 0; i + 2 < vertices_.size() && flatNormals_; i += 3) {
            Vector3 n;
            if (!FlatNormal(vertices_[i].position, vertices_[i + 1].position,
                            vertices_[i + 2].position, n))
                flatNormals_ = 0;
            for (std::size_t k = 0; k < 3 && flatNormals_; ++k)
                // Bitwise: a rebuilt copy must be the very same bytes.
                flatNormals_ = std::memcmp(&vertices_[i + k].normal, &n, sizeof(n)) == 0;
        }
    }
    return flatNormals_ == 1;
}

// The cheap tests come first, since the normals check walks the mesh the first time it is asked.
bool Mesh::ReleaseCpuCopy(Restore restore) const {
    if (!copy_.MayRelease(restore) || vertices_.empty() || !NormalsAreFlat())
        return false;
    copy_.Release(vertices_, std::move(restore));
    return true;
}

// Does nothing when there is no copy to take back, so Vertices() can call it on each read.
void Mesh::RestoreCpuCopy() const {
    std::optional<std::vector<Vertex>> given = copy_.TakeBack();
    if (!given)
        return;
    std::vector<Vertex> back = std::move(*given);
    // The triangle count outlives the copy and tells how much must return: 12 triangles need
    // exactly 36 vertices.
    if (back.size() != triangles_ * 3) {
        // Nothing rebuilt (the device failed to read back): an empty mesh is safe to draw.
        Log::Error("Mesh '" + name_ + "': its geometry could not be read back (" +
                   std::to_string(back.size()) + " of " + std::to_string(triangles_ * 3) +
                   " vertices)");
        back.clear();
    }
    for (std::size_t i = 0; i + 2 < back.size(); i += 3) {
        Vector3 n;
        // The result can be ignored, because NormalsAreFlat refuses the release of a mesh with a
        // degenerate triangle.
        FlatNormal(back[i].position, back[i + 1].position, back[i + 2].position, n);
        back[i].normal = back[i + 1].normal = back[i + 2].normal = n;
    }
    vertices_ = std::move(back);
}

// The cross product of two edges points to the side from which a, b, c run counter-clockwise;
// dividing by its length makes it a unit normal. Corners (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0,
// 0, 1).
bool FlatNormal(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& normal) {
    const Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The negated test also catches a NaN length, for which a plain "less or equal" would be
    // false. The normal still gets a value, so callers that ignore the result read no garbage.
    if (!(len > 1e-12f)) {
        normal = Vector3(0, 1, 0);
        return false;
    }
    normal = n / len;
    return true;
}

// Incoming normals are ignored and the face normal is taken after the transform, so uneven scaling
// needs no separate normal matrix. Colours and UVs travel with their corner when two corners are
// swapped.
void MeshBuilder::Push(const Vertex& a, const Vertex& b, const Vertex& c, const Matrix4& xf) {
    Vertex va = a, vb = b, vc = c;
    // The 1 in w lets the translation act; the resulting w is dropped without a divide, so xf has
    // to be affine.
    va.position = Vector3(xf * Vector4(a.position, 1));
    vb.position = Vector3(xf * Vector4(b.position, 1));
    vc.position = Vector3(xf * Vector4(c.position, 1));
    // A mirroring transform turns the winding inside out; swap to keep faces pointing out.
    if (glm::determinant(glm::mat3(xf)) < 0)
        std::swap(vb, vc);
    Vector3 n;
    if (!FlatNormal(va.position, vb.position, vc.position, n))
        return;  // degenerate (or non-finite): nothing to draw
    va.normal = vb.normal = vc.normal = n;
    vertices_.push_back(va);
    vertices_.push_back(vb);
    vertices_.push_back(vc);
}

MeshBuilder& MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color, Vector2 uva,
                                   Vector2 uvb, Vector2 uvc) {
    Vertex va = V(a, uva), vb = V(b, uvb), vc = V(c, uvc);
    va.color = vb.color = vc.color = PackColor(color);
    Push(va, vb, vc, Matrix4(1));
    return *this;
}

// Splits along the diagonal from a to c, which keeps both halves counter-clockwise. Corners that
// do not lie in one plane give two faces with different normals.
MeshBuilder& MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    Triangle(a, b, c, color, {0, 0}, {1, 0}, {1, 1});
    Triangle(a, c, d, color, {0, 0}, {1, 1}, {0, 1});
    return *this;
}

MeshBuilder& MeshBuilder::Box(Vector3 size, Color color, const Matrix4& xf) {
    // One negative side would mirror the box without xf showing it, and the faces would wind
    // inside out.
    const Vector3 h = glm::abs(size) * 0.5f;
    const std::uint32_t col = PackColor(color);
    for (const Vector3& n : kFaceNormals) {
        Vector3 u, v;
        FaceAxes(n, u, v);
        // Each of n, u and v lies along one axis, so the product picks the half side of that axis.
        // Size (2, 4, 6) with n = (1, 0, 0) gives c = (1, 0, 0), du = (0, 0, -3) and dv = (0, 2,
        // 0).
        const Vector3 c = n * h, du = u * h, dv = v * h;
        Vertex q[4] = {V(c - du - dv, {0, 0}), V(c + du - dv, {1, 0}), V(c + du + dv, {1, 1}),
                       V(c - du + dv, {0, 1})};
        for (auto& vert : q)
            vert.color = col;
        Push(q[0], q[1], q[2], xf);
        Push(q[0], q[2], q[3], xf);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Lathe(const std::vector<Vector2>& profile, int segments, Color color,
                                const Matrix4& xf, bool capBottom, bool capTop) {
    // A single point spans no surface, and it would make rows zero, a divisor for the UVs below.
    if (profile.size() < 2)
        return *this;
    segments = std::max(3, segments);
    const std::uint32_t col = PackColor(color);
    const float rows = static_cast<float>(profile.size() - 1);
    auto point = [&](std::size_t i, int j) {
        // Wrapping j puts the last column on exactly the positions of the first, so the seam
        // closes, while the texture coordinate uses the unwrapped j. With 12 segments, j = 12
        // gives angle 0 but u = 1.
        const float a = kTwoPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        Vertex v =
            V({profile[i].x * std::cos(a), profile[i].y, profile[i].x * std::sin(a)},
              {static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(i) / rows});
        v.color = col;
        return v;
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            // This order faces outward as long as the profile runs upward; one listed from top to
            // bottom would face inward. Where a profile radius is 0, two corners meet and Push
            // drops one triangle of the pair.
            const Vertex a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1),
                         d = point(i, j + 1);
            Push(a, b, c, xf);
            Push(a, c, d, xf);
        }
    }
    // A fan around the axis, wound one way to face down and the other way to face up. A ring of
    // radius 0 is already closed.
    auto cap = [&](std::size_t i, bool top) {
        if (profile[i].x <= 0)
            return;
        Vertex center = V({0, profile[i].y, 0}, {0.5f, 0.5f});
        center.color = col;
        for (int j = 0; j < segments; ++j) {
            if (top)
                Push(center, point(i, j + 1), point(i, j), xf);
            else
                Push(center, point(i, j), point(i, j + 1), xf);
        }
    };
    if (capBottom)
        cap(0, false);
    if (capTop)
        cap(profile.size() - 1, true);
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, int rings, Color color,
                                 const Matrix4& xf) {
    rings = std::max(2, rings);
    std::vector<Vector2> profile;
    // Latitude runs from the bottom pole to the top one: with 8 rings, i = 0, 4 and 8 give -90, 0
    // and 90 degrees.
    for (int i = 0; i <= rings; ++i) {
        const float t =
            Mathf::PI * static_cast<float>(i) / static_cast<float>(rings) - Mathf::PI * 0.5f;
        // The cosine of a rounded half pi is not quite 0, so the poles get an exact 0; otherwise
        // slivers would survive there instead of being dropped.
        const bool pole = i == 0 || i == rings;
        profile.emplace_back(pole ? 0.0f : radius * std::cos(t), radius * std::sin(t));
    }
    return Lathe(profile, segments, color, xf, false, false);
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, Color color,
                                   const Matrix4& xf) {
    return Lathe({{radius, -height * 0.5f}, {radius, height * 0.5f}}, segments, color, xf);
}

MeshBuilder& MeshBuilder::Cone(float radius, float height, int segments, Color color,
                               const Matrix4& xf) {
    // The tip has radius 0, so it needs no cap.
    return Lathe({{radius, -height * 0.5f}, {0, height * 0.5f}}, segments, color, xf, true, false);
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, int segments, Color color,
                                  const Matrix4& xf) {
    // The height is made non-negative first, because std::clamp needs an upper bound that is not
    // below the lower one.
    height = std::max(0.0f, height);
    radius = std::clamp(radius, 0.0f, height * 0.5f);
    // Half of the straight part: height 2 and radius 0.5 leave 0.5, and the caps reach on to -1
    // and 1. At the largest radius it is 0 and the shape is a sphere.
    const float half = height * 0.5f - radius;
    // A cap spans a quarter turn, so it gets a quarter of the segments as rows: 12 give 3.
    const int cap = std::max(2, segments / 4);
    std::vector<Vector2> profile;
    for (int i = 0; i <= cap; ++i) {  // bottom pole to equator
        const float t = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(cap);
        profile.emplace_back(i == 0 ? 0.0f : radius * std::sin(t), -half - radius * std::cos(t));
    }
    for (int i = 0; i <= cap; ++i) {  // equator to top pole
        const float t = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(cap);
        profile.emplace_back(i == cap ? 0.0f : radius * std::cos(t), half + radius * std::sin(t));
    }
    return Lathe(profile, segments, color, xf, false, false);
}

MeshBuilder& MeshBuilder::Plane(float width, float depth, Color color, const Matrix4& xf,
                                int subdivisions) {
    // The upper limit bounds one plane at 512 * 512 * 2 = 524288 triangles.
    subdivisions = std::clamp(subdivisions, 1, 512);
    const std::uint32_t col = PackColor(color);
    const float n = static_cast<float>(subdivisions);
    for (int iz = 0; iz < subdivisions; ++iz) {
        for (int ix = 0; ix < subdivisions; ++ix) {
            const float u0 = static_cast<float>(ix) / n, u1 = static_cast<float>(ix + 1) / n;
            const float v0 = static_cast<float>(iz) / n, v1 = static_cast<float>(iz + 1) / n;
            const float x0 = (u0 - 0.5f) * width, x1 = (u1 - 0.5f) * width;
            const float z0 = (v0 - 0.5f) * depth, z1 = (v1 - 0.5f) * depth;
            // Starting at the x1 side makes the winding face +Y. Neighbouring cells compute a
            // shared edge from the same fraction, so no cracks open between them.
            Vertex a = V({x1, 0, z0}, {u1, v0}), b = V({x0, 0, z0}, {u0, v0}),
                   c = V({x0, 0, z1}, {u0, v1}), d = V({x1, 0, z1}, {u1, v1});
            a.color = b.color = c.color = d.color = col;
            Push(a, b, c, xf);
            Push(a, c, d, xf);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::RoundedBox(Vector3 size, float radius, int segments, Color color,
                                     const Matrix4& xf) {
    const Vector3 h = glm::abs(size) * 0.5f;
    // A larger radius would make inner negative and hand the clamp in point swapped bounds.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // With no radius, p and c in point would coincide, and normalizing their zero difference gives
    // no direction.
    if (radius < 1e-5f)
        return Box(size, color, xf);
    // Each face rounds half of every quarter arc (the neighbouring face rounds the other
    // half), so it gets half of the requested segments per quarter.
    segments = std::clamp((std::clamp(segments, 1, 32) + 1) / 2, 1, 16);
    const std::uint32_t col = PackColor(color);
    const Vector3 inner = h - Vector3(radius);
    // Grid positions along one face axis: a rounded band at each end, one flat span between.
    auto axis = [&](float half) {
        // For half = 1, radius = 0.2 and segments = 1 the positions are -1, -0.8, 0.8 and 1.
        std::vector<float> pts;
        for (int i = 0; i <= segments; ++i)
            pts.push_back(-half + radius * static_cast<float>(i) / static_cast<float>(segments));
        for (int i = 0; i <= segments; ++i)
            pts.push_back(half - radius +
                          radius * static_cast<float>(i) / static_cast<float>(segments));
        return pts;
    };
    for (const Vector3& n : kFaceNormals) {
        Vector3 u, v;
        FaceAxes(n, u, v);
        const float hu = glm::dot(glm::abs(u), h), hv = glm::dot(glm::abs(v), h);
        const float hn = glm::dot(glm::abs(n), h);
        const auto us = axis(hu), vs = axis(hv);
        auto point = [&](std::size_t i, std::size_t j) {
            const Vector3 p = n * hn + u * us[i] + v * vs[j];
            // Finds the nearest point of the inner box and steps out from it by radius, which
            // leaves the flat spans flat and bends edges and corners. With h = (1, 1, 1) and
            // radius 0.2, p = (1, 1, 0) gives c = (0.8, 0.8, 0) and a vertex near (0.94, 0.94, 0).
            const Vector3 c = glm::clamp(p, -inner, inner);
            Vertex vert = V(c + glm::normalize(p - c) * radius,
                            {(us[i] / hu + 1) * 0.5f, (vs[j] / hv + 1) * 0.5f});
            vert.color = col;
            return vert;
        };
        for (std::size_t i = 0; i + 1 < us.size(); ++i) {
            for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
                const Vertex a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1),
                             d = point(i, j + 1);
                Push(a, b, c, xf);
                Push(a, c, d, xf);
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Matrix4& xf) {
    // Reading through Vertices() brings back a dropped copy first. Push then replaces the source
    // normals, so smooth ones become flat.
    const auto& src = mesh.Vertices();
    for (std::size_t i = 0; i + 2 < src.size(); i += 3)
        Push(src[i], src[i + 1], src[i + 2], xf);
    return *this;
}

MeshBuilder& MeshBuilder::OrderOutsideIn() {
    const std::size_t triangles = vertices_.size() / 3;
    if (triangles < 2)
        return *this;
    const Vector3 middle = ComputeBounds(vertices_).Center();
    struct Key {
        float outward;
        std::uint32_t triangle;
    };
    std::vector<Key> keys(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vertex* v = &vertices_[t * 3];
        const Vector3 centroid = (v[0].position + v[1].position + v[2].position) / 3.0f;
        // Measures how far the face lies from the middle along its normal. Around the origin, a
        // wall facing +X at x = 2 scores 2 and a window at x = 2.1 scores 2.1, so the window goes
        // first; a face turned towards the middle scores below zero and goes late.
        keys[t] = {glm::dot(v[0].normal, centroid - middle), static_cast<std::uint32_t>(t)};
    }
    // Stable: the faces of one plane keep their order, and so their shared corners.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.outward > b.outward; });
    std::vector<Vertex> ordered;
    ordered.reserve(vertices_.size());
    for (const Key& k : keys)
        for (std::size_t i = 0; i < 3; ++i)
            ordered.push_back(vertices_[k.triangle * 3 + i]);
    vertices_ = std::move(ordered);
    return *this;
}

// The mesh gets its own copy of the list, so the builder can grow further and build again without
// changing earlier meshes.
MeshPtr MeshBuilder::Build(std::string name) const {
    return std::make_shared<Mesh>(vertices_, std::move(name));
}

MeshPtr MakeBox(Vector3 size, Color color) {
    return MeshBuilder().Box(size, color).Build("Box");
}
MeshPtr MakeSphere(float radius, int segments, int rings, Color color) {
    return MeshBuilder().Sphere(radius, segments, rings, color).Build("Sphere");
}
MeshPtr MakeCylinder(float radius, float height, int segments, Color color) {
    return MeshBuilder().Cylinder(radius, height, segments, color).Build("Cylinder");
}
MeshPtr MakeCapsule(float radius, float height, int segments, Color color) {
    return MeshBuilder().Capsule(radius, height, segments, color).Build("Capsule");
}
MeshPtr MakeCone(float radius, float height, int segments, Color color) {
    return MeshBuilder().Cone(radius, height, segments, color).Build("Cone");
}
MeshPtr MakePlane(float width, float depth, Color color, int subdivisions) {
    return MeshBuilder().Plane(width, depth, color, Matrix4(1), subdivisions).Build("Plane");
}
MeshPtr MakeRoundedBox(Vector3 size, float radius, int segments, Color color) {
    return MeshBuilder().RoundedBox(size, radius, segments, color).Build("RoundedBox");
}

}  // namespace Engine::Render
