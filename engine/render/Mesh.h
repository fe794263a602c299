#pragma once
// Triangle meshes for the flat-shaded low-poly look, and a builder that makes them from
// primitives. Every triangle owns its three vertices (no sharing) so each face keeps one
// normal and one colour. Primitives are centred on the origin, +Y up; front faces wind
// counter-clockwise around their outward normal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Resource.h"

namespace Engine::Render {

struct Vertex {
    Vector3 position{0};
    Vector3 normal{0, 1, 0};
    std::uint32_t color = 0xffffffffu;  // RGBA8, see PackColor
    Vector2 uv{0};
};

struct Bounds {
    Vector3 min{0};
    Vector3 max{0};
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
    float Radius() const { return glm::length(Extents()); }
};

class Mesh final : public Resource {
public:
    explicit Mesh(std::vector<Vertex> vertices, std::string name = {});

    const std::string& Name() const { return name_; }
    // Brings the CPU copy back first when a back end holds the only one (see below).
    const std::vector<Vertex>& Vertices() const;
    std::size_t TriangleCount() const { return triangles_; }
    const Bounds& GetBounds() const { return bounds_; }
    // Replaces the geometry; a trailing partial triangle is dropped.
    void SetVertices(std::vector<Vertex> vertices);

    // Once a back end holds the geometry in its own buffers, the CPU copy is a second copy
    // of the same bytes. A back end may then take it over: the copy is dropped and rebuilt
    // from the back end's buffers (`restore`) when something reads the vertices again, and
    // the back end hands it back before its buffers go. Only a mesh whose every normal is
    // its face's own (what the builder makes) lets go, since the buffers keep no normals.
    void SetCpuCopy(CpuCopy policy);
    CpuCopy CpuCopyPolicy() const { return copy_.policy; }
    bool HasCpuCopy() const { return copy_.Held(); }
    using Restore = CpuCopyHandOver<Vertex>::Restore;
    // True when the copy was dropped; `restore` must yield the same triangles in order
    // (positions, colours and texture coordinates bit for bit).
    bool ReleaseCpuCopy(Restore restore) const;
    // Rebuilds a dropped copy now (a back end about to lose its buffers calls this).
    void RestoreCpuCopy() const;

private:
    bool NormalsAreFlat() const;

    std::string name_;
    // Mutable: dropping and rebuilding the copy changes where the geometry lives, never
    // what it is.
    mutable std::vector<Vertex> vertices_;
    mutable CpuCopyHandOver<Vertex> copy_;
    mutable int flatNormals_ = -1;  // unknown until asked, then 0 or 1
    std::size_t triangles_ = 0;
    Bounds bounds_;
};

// The face normal the builder gives each vertex of triangle (a, b, c); false when the
// triangle is degenerate.
bool FlatNormal(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& normal);

using MeshPtr = std::shared_ptr<Mesh>;

class MeshBuilder {
public:
    // Every shape takes its colour and a transform applied to its vertices, so one builder
    // can assemble a whole model from parts.
    MeshBuilder& Box(Vector3 size, Color color, const Matrix4& xf = Matrix4(1));
    MeshBuilder& Sphere(float radius, int segments, int rings, Color color,
                        const Matrix4& xf = Matrix4(1));
    MeshBuilder& Cylinder(float radius, float height, int segments, Color color,
                          const Matrix4& xf = Matrix4(1));
    // Height is the full length, caps included; the radius is clamped to half of it.
    MeshBuilder& Capsule(float radius, float height, int segments, Color color,
                         const Matrix4& xf = Matrix4(1));
    // Base at -height/2, tip at +height/2.
    MeshBuilder& Cone(float radius, float height, int segments, Color color,
                      const Matrix4& xf = Matrix4(1));
    // Lies in XZ facing +Y; subdivisions per side (at least 1).
    MeshBuilder& Plane(float width, float depth, Color color, const Matrix4& xf = Matrix4(1),
                       int subdivisions = 1);
    // Edge radius is clamped to half the smallest side; segments per rounded quarter (rounded
    // up to an even number).
    MeshBuilder& RoundedBox(Vector3 size, float radius, int segments, Color color,
                            const Matrix4& xf = Matrix4(1));
    // A surface of revolution around Y through the profile points (radius, y), bottom to top.
    MeshBuilder& Lathe(const std::vector<Vector2>& profile, int segments, Color color,
                       const Matrix4& xf = Matrix4(1), bool capBottom = true, bool capTop = true);
    MeshBuilder& Triangle(Vector3 a, Vector3 b, Vector3 c, Color color, Vector2 uva = {0, 0},
                          Vector2 uvb = {1, 0}, Vector2 uvc = {1, 1});
    // a b c d counter-clockwise seen from the front.
    MeshBuilder& Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);
    MeshBuilder& Append(const Mesh& mesh, const Matrix4& xf = Matrix4(1));
    // Puts the faces lying farther out along their own normal (seen from the middle of the
    // bounds) first: a window before the wall it sits on, roofs and walls before the ground
    // they stand on. The picture is the same; a depth-tested draw of the mesh shades fewer
    // hidden pixels, since what lies in front tends to come first.
    MeshBuilder& OrderOutsideIn();

    std::size_t VertexCount() const { return vertices_.size(); }
    MeshPtr Build(std::string name = {}) const;

private:
    void Push(const Vertex& a, const Vertex& b, const Vertex& c, const Matrix4& xf);
    std::vector<Vertex> vertices_;
};

// Single-shape helpers.
MeshPtr MakeBox(Vector3 size = Vector3(1), Color color = Color::White());
MeshPtr MakeSphere(float radius = 0.5f, int segments = 12, int rings = 8,
                   Color color = Color::White());
MeshPtr MakeCylinder(float radius = 0.5f, float height = 1, int segments = 12,
                     Color color = Color::White());
MeshPtr MakeCapsule(float radius = 0.5f, float height = 2, int segments = 12,
                    Color color = Color::White());
MeshPtr MakeCone(float radius = 0.5f, float height = 1, int segments = 12,
                 Color color = Color::White());
MeshPtr MakePlane(float width = 10, float depth = 10, Color color = Color::White(),
                  int subdivisions = 1);
MeshPtr MakeRoundedBox(Vector3 size = Vector3(1), float radius = 0.1f, int segments = 2,
                       Color color = Color::White());

}  // namespace Engine::Render
