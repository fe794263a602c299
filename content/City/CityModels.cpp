/*
 * Builds the city's static geometry out of boxes, cylinders, cones and quads. The Append functions
 * add parts to the caller's MeshBuilder and leave building the mesh to the caller, so many can
 * share one; Landmark returns finished models with their solids and footprint, made on first
 * request and kept. Buildings and containers are placed at the coordinates passed in, while
 * landmarks stand around their own origin with the ground at y = 0.
 */
#include "content/City/CityModels.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace Content::City {

using namespace Engine;
using Render::MeshBuilder;
using namespace CityPalette;

namespace {

// With these matrices the rightmost factor acts first: At(p) * Yaw(a) turns a part on the spot and
// then moves it, Yaw(a) * At(p) swings it round the origin.
Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}
Matrix4 Yaw(float deg) {
    return glm::rotate(Matrix4(1), glm::radians(deg), Vector3(0, 1, 0));
}
Matrix4 Rot(float deg, const Vector3& axis) {
    return glm::rotate(Matrix4(1), glm::radians(deg), axis);
}

const Color kStone = Hex(0xb3ada2);
const Color kTowerBrick = Hex(0xe8a87c);
const Color kRoofRed = Hex(0xb5533f);
const Color kDark = Hex(0x3a3f48);
const Color kClockFace = Hex(0xf2f2e8);
const Color kSteel = Hex(0xa29c90);
const Color kTankWood = Hex(0x8a5a3b);
const Color kCraneYellow = Hex(0xf2c14e);
const Color kCraneDark = Hex(0x5a5f6a);

// A flat rectangle on a wall: centre p, facing along n, width w, height h.
void WallQuad(MeshBuilder& b, const Vector3& p, const Vector3& n, float w, float h,
              const Color& c) {
    const Vector3 r(-n.z, 0, n.x);  // the viewer's right when facing the wall
    const Vector3 u(0, 1, 0);
    const Vector3 rw = r * (w * 0.5f), uh = u * (h * 0.5f);
    // Corners run clockwise as the viewer sees them, from bottom left. `n` must be horizontal and
    // of unit length, or `r` would change the width.
    b.Quad(p - rw - uh, p - rw + uh, p + rw + uh, p + rw - uh, c);
}

// Only the broad faces of a thin slab (its top and bottom): where the edges are a few
// centimetres wide they cost triangles without showing.
void Slab(MeshBuilder& b, float width, float depth, float thickness, const Color& c,
          const Matrix4& xf) {
    const float hx = width * 0.5f, hy = thickness * 0.5f, hz = depth * 0.5f;
    auto p = [&](float x, float y, float z) { return Vector3(xf * Vector4(x, y, z, 1)); };
    b.Quad(p(hx, hy, -hz), p(-hx, hy, -hz), p(-hx, hy, hz), p(hx, hy, hz), c);
    b.Quad(p(-hx, -hy, -hz), p(hx, -hy, -hz), p(hx, -hy, hz), p(-hx, -hy, hz), c);
}

// The full building, or with `simple` its stand-in for Low: the same walls, shop fronts and
// windows, the awnings as bare slabs and the roof with its rim as one block (a third fewer
// triangles, the same outline from the street).
void AppendBuildingParts(MeshBuilder& b, const BuildingShape& s, bool simple) {
    const float w = s.size.x, d = s.size.y, h = s.height;
    const Vector3 base(s.center.x, 0, s.center.y);
    const Color roof = Darker(s.wall, 0.78f);
    const Color baseBand = Darker(s.wall, 0.86f);
    b.Box({w, h, d}, s.wall, At(base + Vector3(0, h * 0.5f, 0)));
    // The minimum of 2.5 m keeps the divisor of the floor count away from zero.
    const float storey = std::max(2.5f, s.storey);
    b.Box({w + 0.16f, storey, d + 0.16f}, baseBand, At(base + Vector3(0, storey * 0.5f, 0)));
    const float rim = 0.35f;
    if (simple) {
        // The depth of d + 0.35 matches the full roof, where two bars 0.35 deep are centred on the
        // edges, so the outline holds when one model replaces the other.
        b.Box({w + 0.3f, 0.6f, d + rim}, roof, At(base + Vector3(0, h + 0.3f, 0)));
    } else {
        // Roof slab and its edge.
        b.Box({w - 0.4f, 0.12f, d - 0.4f}, roof, At(base + Vector3(0, h + 0.06f, 0)));
        b.Box({w + 0.3f, 0.6f, rim}, roof, At(base + Vector3(0, h + 0.3f, d * 0.5f)));
        b.Box({w + 0.3f, 0.6f, rim}, roof, At(base + Vector3(0, h + 0.3f, -d * 0.5f)));
        b.Box({rim, 0.6f, d}, roof, At(base + Vector3(w * 0.5f, h + 0.3f, 0)));
        b.Box({rim, 0.6f, d}, roof, At(base + Vector3(-w * 0.5f, h + 0.3f, 0)));
    }

    // The ground floor is included: 10 m with storeys of 3 gives 3, so window rows follow at 4.5
    // and 7.5 m, and a one-storey house gets none.
    const int floors = std::max(1, static_cast<int>(h / storey));
    struct Face {
        Vector3 n;
        float width, offset;
    };
    const Face faces[] = {{{0, 0, -1}, w, d * 0.5f},
                          {{0, 0, 1}, w, d * 0.5f},
                          {{1, 0, 0}, d, w * 0.5f},
                          {{-1, 0, 0}, d, w * 0.5f}};
    for (const Face& f : faces) {
        const Vector3 along(-f.n.z, 0, f.n.x);
        const Vector3 front = base + f.n * (f.offset + 0.02f);
        // Shop fronts: glass bays under striped awnings.
        const int bays = std::max(1, static_cast<int>(f.width / 4.0f));
        // Bays stretch to fill the face: 10 m gives 2 bays of 5 m, centred at -2.5 and 2.5. A face
        // under 4 m still gets one.
        const float bay = f.width / static_cast<float>(bays);
        for (int i = 0; i < bays; ++i) {
            const float x = -f.width * 0.5f + bay * (static_cast<float>(i) + 0.5f);
            // The glass sits 0.02 + 0.08 = 0.10 m off the wall, just clear of the ground floor
            // band, which stands out by 0.08; the upper windows need only the 0.02.
            const Vector3 p = front + along * x + f.n * 0.08f;
            WallQuad(b, p + Vector3(0, 1.35f, 0), f.n, bay * 0.78f, 1.9f, kGlass);
            const Color aw = i % 2 ? Hex(0xf2f2e8) : s.awning;
            // The axis runs along the wall, signed so that the outer edge dips on all four faces;
            // at 28 degrees a 1.1 m awning drops about 0.5 m.
            const Matrix4 tilt = Rot(28, Vector3(f.n.z, 0, -f.n.x));
            // The box is sized along the world axes before the tilt, so the 1.1 m depth goes to
            // whichever axis the face looks along.
            const Vector3 size{f.n.x != 0 ? 1.1f : bay * 0.86f, 0.08f,
                               f.n.z != 0 ? 1.1f : bay * 0.86f};
            const Matrix4 at = At(p + f.n * 0.5f + Vector3(0, 2.55f, 0)) * tilt;
            if (simple)
                Slab(b, size.x, size.z, size.y, aw, at);
            else
                b.Box(size, aw, at);
        }
        // Upper storeys: a row of windows per floor.
        const int cols = std::max(1, static_cast<int>(f.width / 3.0f));
        const float col = f.width / static_cast<float>(cols);
        for (int fl = 1; fl < floors; ++fl) {
            const float y = storey * static_cast<float>(fl) + storey * 0.5f;
            if (y + 0.8f > h)
                break;
            for (int i = 0; i < cols; ++i) {
                const float x = -f.width * 0.5f + col * (static_cast<float>(i) + 0.5f);
                const Vector3 p = front + along * x + Vector3(0, y, 0);
                WallQuad(b, p, f.n, 1.3f, 1.55f, kGlass);
            }
        }
    }
}

}  // namespace

void AppendBuilding(MeshBuilder& b, const BuildingShape& s) {
    AppendBuildingParts(b, s, false);
}

void AppendSimpleBuilding(MeshBuilder& b, const BuildingShape& s) {
    AppendBuildingParts(b, s, true);
}

namespace {

LandmarkModel ClockTower() {
    LandmarkModel m;
    MeshBuilder b;
    b.Box({8, 4, 8}, kStone, At({0, 2, 0}));
    b.Box({6, 24, 6}, kTowerBrick, At({0, 16, 0}));
    b.Box({6.6f, 0.6f, 6.6f}, kStone, At({0, 4.3f, 0}));
    b.Box({7, 5, 7}, kStone, At({0, 25.5f, 0}));
    for (int i = 0; i < 4; ++i) {
        // Each part is laid out once on the -z side, and the yaw in front carries it round to the
        // other three.
        const Matrix4 face = Yaw(90.0f * static_cast<float>(i)) * At({0, 25.5f, -3.55f});
        b.Cylinder(1.8f, 0.15f, 16, kClockFace, face * Rot(90, {1, 0, 0}));
        b.Box({0.18f, 1.4f, 0.1f}, kDark, face * At({0, 0.55f, -0.12f}));
        // Set 0.01 m further out than the other hand, so the two do not share a surface where they
        // cross.
        b.Box({1.1f, 0.18f, 0.1f}, kDark, face * At({0.45f, 0, -0.13f}));
        // Windows up the shaft.
        for (int k = 0; k < 4; ++k)
            b.Box({1.2f, 2.0f, 0.1f}, kGlass,
                  Yaw(90.0f * static_cast<float>(i)) *
                      At({0, 7.0f + 4.0f * static_cast<float>(k), -3.02f}));
    }
    b.Box({7.6f, 0.6f, 7.6f}, kRoofRed, At({0, 28.3f, 0}));
    // Four segments make a pyramid, and the 45 degree turn lines it up with the walls: a corner
    // radius of 5.4 gives a half side of about 3.8, that of the cap below.
    b.Cone(5.4f, 7, 4, kRoofRed, At({0, 32.1f, 0}) * Yaw(45));
    b.Cylinder(0.12f, 3, 6, kDark, At({0, 36.8f, 0}));
    m.mesh = b.Build("ClockTower");
    // One block stands in for the tower up to 30 m, as wide as the base and so wider than the
    // shaft.
    m.solids = {{{0, 15, 0}, {8, 30, 8}}};
    m.footprint = {4, 4};
    return m;
}

LandmarkModel WaterTower() {
    LandmarkModel m;
    MeshBuilder b;
    for (float x : {-2.5f, 2.5f})
        for (float z : {-2.5f, 2.5f}) {
            b.Cylinder(0.3f, 14, 8, kSteel, At({x, 7, z}));
            // Only the legs are solid, which leaves a passage of 4.2 m between them under the
            // tank.
            m.solids.push_back({{x, 7, z}, {0.8f, 14, 0.8f}});
        }
    for (float y : {4.5f, 9.5f}) {
        b.Box({5.4f, 0.2f, 0.2f}, kSteel, At({0, y, -2.5f}));
        b.Box({5.4f, 0.2f, 0.2f}, kSteel, At({0, y, 2.5f}));
        b.Box({0.2f, 0.2f, 5.4f}, kSteel, At({-2.5f, y, 0}));
        b.Box({0.2f, 0.2f, 5.4f}, kSteel, At({2.5f, y, 0}));
    }
    b.Cylinder(4.2f, 0.4f, 16, kSteel, At({0, 14.2f, 0}));
    b.Cylinder(3.6f, 5.5f, 16, kTankWood, At({0, 17.1f, 0}));
    for (float y : {15.5f, 18.7f})
        b.Cylinder(3.68f, 0.2f, 16, kDark, At({0, y, 0}));
    b.Cone(4.0f, 2.6f, 16, kRoofRed, At({0, 21.1f, 0}));
    m.mesh = b.Build("WaterTower");
    m.footprint = {3.5f, 3.5f};
    return m;
}

// The boom reaches along local +z (over the water when the crane is turned that way).
LandmarkModel Crane() {
    LandmarkModel m;
    MeshBuilder b;
    for (float x : {-4.0f, 4.0f})
        for (float z : {-4.0f, 4.0f}) {
            b.Box({0.9f, 12, 0.9f}, kCraneYellow, At({x, 6, z}));
            // Solids for the legs alone: 8 m apart and 1 m wide, they leave 7 m to pass through.
            m.solids.push_back({{x, 6, z}, {1.0f, 12, 1.0f}});
            b.Box({1.6f, 0.8f, 1.6f}, kCraneDark, At({x, 0.4f, z}));
        }
    b.Box({9, 1, 1}, kCraneYellow, At({0, 11.5f, -4}));
    b.Box({9, 1, 1}, kCraneYellow, At({0, 11.5f, 4}));
    b.Box({1, 1, 9}, kCraneYellow, At({-4, 11.5f, 0}));
    b.Box({1, 1, 9}, kCraneYellow, At({4, 11.5f, 0}));
    b.Box({6, 4, 7}, kCraneYellow, At({0, 14, 0}));
    b.Box({2.2f, 1.8f, 0.1f}, kGlass, At({0, 14.5f, 3.52f}));
    b.Box({2, 10, 2}, kCraneYellow, At({0, 21, -1}));
    b.Box({1.4f, 1.4f, 34}, kCraneYellow, At({0, 25, 10}));
    b.Box({1.6f, 2.0f, 4}, kCraneDark, At({0, 24.7f, -7}));
    b.Box({0.12f, 0.12f, 18}, kDark, At({0, 28.5f, 8}) * Rot(-14, {1, 0, 0}));
    // Hangs from the underside of the boom at 24.3 m down to 15.3 m, the top of the block below.
    b.Box({0.08f, 9, 0.08f}, kDark, At({0, 19.8f, 22}));
    b.Box({1.2f, 0.6f, 0.8f}, kCraneDark, At({0, 15.0f, 22}));
    m.mesh = b.Build("Crane");
    m.footprint = {4.6f, 4.6f};
    return m;
}

}  // namespace

const LandmarkModel& Landmark(const std::string& kind) {
    static std::map<std::string, LandmarkModel> models;
    auto it = models.find(kind);
    if (it != models.end())
        return it->second;
    // A name that is neither of the two towers gets the crane, kept under that name.
    LandmarkModel m = kind == "clockTower"   ? ClockTower()
                      : kind == "waterTower" ? WaterTower()
                                             : Crane();
    // Entries of a std::map do not move when others are added, so references handed out earlier
    // stay valid.
    return models.emplace(kind, std::move(m)).first->second;
}

void AppendContainers(MeshBuilder& b, const Vector3& base, float yawDeg, int high,
                      const Color& color) {
    const Matrix4 frame = At(base) * Yaw(yawDeg);
    for (int i = 0; i < high; ++i) {
        // Each container is 2.6 m high but the step is 2.62, so centres lie at 1.3, 3.92 and so
        // on, and the facing sides of two neighbours stay 0.02 m apart.
        const float y = 1.3f + 2.62f * static_cast<float>(i);
        const Color c = i % 2 ? Darker(color, 0.8f) : color;
        b.Box({6.0f, 2.6f, 2.4f}, c, frame * At({0, y, 0}));
        // Ribs 2.46 m deep on a body of 2.4 stand out 0.03 m on either long side.
        for (int k = 0; k < 5; ++k)
            b.Box({0.12f, 2.4f, 2.46f}, Darker(c, 0.85f),
                  frame * At({-2.4f + 1.2f * static_cast<float>(k), y, 0}));
    }
}

}  // namespace Content::City
