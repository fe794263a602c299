/*
 * Turns a district's data into a playable scene: ground, streets, water, landmarks, blocks, props,
 * traffic and walking loops, start points, navigation and, if asked for, the pig with its level.
 * BuildDistrict makes one Builder, whose Run calls the steps in a fixed order. The steps share a
 * list of occupied rectangles: landmarks, buildings, fountains and container stacks enter it, and
 * later steps test their positions against it. Looks are mostly merged into a few meshes, while
 * colliders are separate invisible boxes. The final report and name are kept in globals for the
 * summary.
 */
#include "content/City/DistrictBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "content/City/CityLayers.h"
#include "content/City/CityModels.h"
#include "content/City/PropKinds.h"
#include "content/Common/PlayableScene.h"
#include "content/Levels/LevelRunKit.h"
#include "content/Pickups/Pickups.h"
#include "content/Population/DistrictPopulation.h"
#include "content/Sounds/SceneSound.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "game/Data/Levels/StartLevelPositions.h"
#include "game/Foundation/Utils/PathPointSpawner.h"
#include "game/Foundation/Utils/Point.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/PoliceStars.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Police/PoliceController.h"

namespace Content::City {

using namespace Engine;
using namespace CityPalette;
using Quorvale::Utils::PathPointSpawner;
using Quorvale::Utils::Point;
using Render::MeshBuilder;

namespace {

constexpr float kKerbInset = 0.7f;     // props stand this far in from the kerb
constexpr float kWallHeight = 8.0f;    // invisible edge walls (the jetpack still clears them)
constexpr float kSidewalkTop = 0.04f;  // visual only: the ground collider stays flat
const Vector3 kCameraOffset{0, 3.6f, -6.5f};

// Coins, health packs, jetpacks and bazookas coming and going around the pig.
Pickups::SpawnerTuning SpawnerTuning() {
    Pickups::SpawnerTuning t;
    // A kind is repeated to give it a larger share of the list: of eleven entries seven are coins,
    // two are health packs, and the jetpack and the bazooka have one each.
    t.kinds = {Pickups::kCoin,       Pickups::kCoin,    Pickups::kCoin,   Pickups::kCoin,
               Pickups::kCoin,       Pickups::kCoin,    Pickups::kCoin,   Pickups::kHealthPack,
               Pickups::kHealthPack, Pickups::kJetPack, Pickups::kBazooka};
    t.maxCount = 14;
    t.spawnTime = 1.2f;
    t.spawnMinRadius = 5.0f;
    t.spawnMaxRadius = 24.0f;
    t.spawnDestroyRadius = 60.0f;
    return t;
}

// Both are written by BuildDistrict at the end of a build and replaced by the next one. The name
// is empty until a first district has been built, which is how a reader can tell that the report
// holds nothing yet.
DistrictBuildReport g_lastReport;
std::string g_lastName;

// The district's own deterministic generator, independent of the run's seed, so a district
// always looks the same.
class LayoutRandom {
public:
    // The multiplication spreads neighbouring seeds far apart and wraps at 32 bits. The + 1 gives
    // seed 0 the state 1; from a state of 0 the shifts and xors below would yield 0 forever.
    explicit LayoutRandom(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    float Next() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Only the top 24 bits are used, as many as a float holds exactly. The largest result is
        // 16777215 / 16777216, so rounding cannot produce 1.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    // Needs n of at least 1, since for 0 the result would be -1. With n = 3, a draw of 0.5 gives
    // 1.5 and so index 1.
    int Index(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

private:
    std::uint32_t state_;
};

// An axis-aligned area on the ground, with x0 < x1 and z0 < z1. Points are Vector2 values whose y
// holds the world's z, here and throughout the builder.
struct Rect {
    float x0, z0, x1, z1;
    float w() const { return x1 - x0; }
    float d() const { return z1 - z0; }
    Vector2 c() const { return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}; }
    // A negative margin grows the rectangle, which is how the callers reach from a block out into
    // the road or add clearance round a building.
    Rect Inset(float m) const { return {x0 + m, z0 + m, x1 - m, z1 - m}; }
    // The comparisons are strict: with no margin, a point exactly on the border is outside. A
    // positive margin widens the area on all four sides.
    bool Contains(const Vector2& p, float margin = 0) const {
        return p.x > x0 - margin && p.x < x1 + margin && p.y > z0 - margin && p.y < z1 + margin;
    }
    // Rectangles that merely share an edge do not overlap, so pieces may stand wall to wall.
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// The four components are read as x0, z0, x1, z1, the order in which a block's rectangle arrives
// from the district data.
Rect FromVec(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}

// A closed loop around `r` with rounded corners, sampled every ~`spacing` metres; counter-
// clockwise seen from above (x east, z north) unless `clockwise`.
std::vector<Vector2> Loop(const Rect& r, float radius, float spacing, bool clockwise) {
    // A corner cannot be rounder than half the shorter side, or the arc centres would cross over.
    // A 4 m square asked for a radius of 6 gets 2 and becomes a circle.
    radius = std::min({radius, r.w() * 0.5f, r.d() * 0.5f});
    // The order is south-east, north-east, north-west, south-west, and it must match the arc
    // angles below, which start at -90 degrees and advance by 90 for each corner.
    const Vector2 centres[] = {{r.x1 - radius, r.z0 + radius},
                               {r.x1 - radius, r.z1 - radius},
                               {r.x0 + radius, r.z1 - radius},
                               {r.x0 + radius, r.z0 + radius}};
    std::vector<Vector2> poly;
    constexpr int kArc = 4;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= kArc; ++k) {
            // Corner c sweeps from -90 + 90c to 90c degrees in steps of 22.5, giving five points
            // each and twenty in all. The straight sides need no points of their own: they are the
            // segments from one arc's end to the next one's start.
            const float a = Mathf::Deg2Rad * (-90.0f + 90.0f * static_cast<float>(c) +
                                              90.0f * static_cast<float>(k) / kArc);
            poly.push_back(centres[c] + radius * Vector2(std::cos(a), std::sin(a)));
        }
    float length = 0;
    for (std::size_t i = 0; i < poly.size(); ++i)
        length += glm::distance(poly[i], poly[(i + 1) % poly.size()]);
    // The spacing is adjusted so that a whole number of equal steps closes the loop without a
    // short last one. A length of 100 with a spacing of 7 gives 14 points, 7.14 apart. Small loops
    // still get four.
    const int n = std::max(4, static_cast<int>(std::lround(length / spacing)));
    const float step = length / static_cast<float>(n);
    std::vector<Vector2> out;
    std::size_t seg = 0;
    float segStart = 0;
    // The distance s only grows, so seg and segStart move forward through the outline once and are
    // not reset between samples.
    for (int i = 0; i < n; ++i) {
        const float s = step * static_cast<float>(i);
        Vector2 a = poly[seg], b = poly[(seg + 1) % poly.size()];
        while (segStart + glm::distance(a, b) < s && seg + 1 < poly.size()) {
            segStart += glm::distance(a, b);
            ++seg;
            a = poly[seg];
            b = poly[(seg + 1) % poly.size()];
        }
        const float len = glm::distance(a, b);
        // Zero-length segments do occur: when the radius is half a side, one arc ends where the
        // next begins. The test avoids dividing by zero there.
        const float t = len > 0 ? std::clamp((s - segStart) / len, 0.0f, 1.0f) : 0.0f;
        out.push_back(a + (b - a) * t);
    }
    if (clockwise)
        std::reverse(out.begin(), out.end());
    return out;
}

// Holds references to the scene, the data and the options, so all three must outlive it. Meant for
// a single Run: the report, the footprints and the prop counter only add up, and a second Run
// would build everything again on top of the first.
class Builder {
public:
    Builder(Scene& s, const DistrictData& d, const DistrictBuildOptions& o)
        : s_(s), d_(d), o_(o), rng_(d.seed) {}

    DistrictBuildReport Run();

private:
    Rect Land() const;
    GameObject* Solid(const std::string& name, const Vector3& center, const Vector3& size,
                      int layer, const std::string& tag = "Untagged");
    GameObject* Visual(const std::string& name, MeshBuilder& b, bool shadows = true);
    void Ground();
    void Streets();
    void Water();
    void Edges();
    void Blocks();
    // Lays out a block's buildings (their colliders made here, their looks appended later).
    void BuildingsBlock(const Rect& lot, const std::string& id, std::vector<BuildingShape>& out);
    void ParkBlock(const Rect& lot, MeshBuilder& b);
    void PlazaBlock(const Rect& lot, MeshBuilder& b, const std::string& id);
    void YardBlock(const Rect& lot, MeshBuilder& b, const std::string& id);
    void KerbProps(const Rect& kerb, float cornerClear);
    void Landmarks();
    void ExplicitProps();
    void Paths();
    void AddLoop(const std::string& group, const std::vector<Vector2>& pts, bool twoWay, int& loops,
                 int& points);
    void StartPoints();
    void Navigation();
    void Wire();
    void PickupSpots(Quorvale::Game::ItemController& items);
    void PlaceLevelStarts(Quorvale::Data::Levels::StartLevelPositions& starts);
    bool Blocked(const Vector2& p, float margin) const;
    GameObject* Prop(const std::string& kind, const Vector2& at, float yaw);

    Scene& s_;
    const DistrictData& d_;
    const DistrictBuildOptions& o_;
    // The layout steps draw from this one sequence, so the order and number of draws are part of a
    // district's look. An extra draw in one block changes the random choices made after it.
    LayoutRandom rng_;
    DistrictBuildReport r_;
    std::vector<Rect> footprints_;  // buildings, landmarks, stacks: nothing else stands there
    // Holds only the start points that passed the placement test, or the fallback crossing. It is
    // not empty once StartPoints has run, and Wire relies on that when it takes the first one.
    std::vector<StartPointSpec> starts_;
    // Shared by the blocks' kerbs and the outer kerb, so the sequence of sidewalk props carries on
    // from one edge to the next instead of starting again with the same kind.
    int propCycle_ = 0;
    // Stays null in a district without water; Wire hands it to the level setup either way.
    Render::MeshRenderer* water_ = nullptr;
    const bool withSimpleModels_ =
        Render::GetQualitySettings(Render::CurrentQuality()).simpleModels;
};

// The square from -half to half, with the water side cut back to the quay. The quay is a
// coordinate on its axis, not a distance from the edge: with a half size of 100 and a northern
// quay at 80, z runs from -100 to 80 and the middle moves to z = -10.
Rect Builder::Land() const {
    const float h = d_.half();
    Rect land{-h, -h, h, h};
    if (d_.water) {
        switch (d_.water->side) {
            case Side::North:
                land.z1 = d_.water->quay;
                break;
            case Side::South:
                land.z0 = d_.water->quay;
                break;
            case Side::East:
                land.x1 = d_.water->quay;
                break;
            case Side::West:
                land.x0 = d_.water->quay;
                break;
        }
    }
    return land;
}

// Makes only a collider, centred on the given point and with the full size. What the player sees
// there comes from a mesh built elsewhere, so the two must be kept in step by hand.
GameObject* Builder::Solid(const std::string& name, const Vector3& center, const Vector3& size,
                           int layer, const std::string& tag) {
    GameObject* go = GameObject::Create(name, &s_);
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->SetLayer(layer);
    go->SetTag(tag);
    return go;
}

GameObject* Builder::Visual(const std::string& name, MeshBuilder& b, bool shadows) {
    GameObject* go = GameObject::Create(name, &s_);
    // Whole blocks are single meshes: windows, awnings and roofs first, the ground last.
    b.OrderOutsideIn();
    // An empty builder gives an object without a renderer, so a caller that wants the renderer has
    // to check for null.
    if (b.VertexCount() > 0)
        go->AddComponent<Render::MeshRenderer>(b.Build(name), nullptr)->castShadows = shadows;
    return go;
}

void Builder::Ground() {
    const Rect land = Land();
    // The collider is 1 m thick and centred at -0.5, so its top is at y = 0. It is one flat box
    // under everything, and the raised sidewalks and kerbs are drawn without colliders of their
    // own.
    GameObject* ground =
        Solid("Ground", {land.c().x, -0.5f, land.c().y}, {land.w(), 1, land.d()}, kGroundLayer);
    r_.ground = {land.x0, land.z0, land.x1, land.z1};
    MeshBuilder b;  // the land is paved; streets, blocks and parks lie on top
    b.Plane(land.w(), land.d(), kSidewalk, At({land.c().x, 0, land.c().y}));
    ground->AddComponent<Render::MeshRenderer>(b.Build("GroundTop"), nullptr)->castShadows = false;

    // Far surroundings (no collider): grass out to the fog, the water side left open.
    MeshBuilder far;
    // Reaches past the fog's end distance of 240 set in Wire, so from the land the outer rim of
    // the grass is lost in the fog.
    const float reach = 350;
    Rect outer{land.x0 - reach, land.z0 - reach, land.x1 + reach, land.z1 + reach};
    if (d_.water) {
        switch (d_.water->side) {
            case Side::North:
                outer.z1 = land.z1;
                break;
            case Side::South:
                outer.z0 = land.z0;
                break;
            case Side::East:
                outer.x1 = land.x1;
                break;
            case Side::West:
                outer.x0 = land.x0;
                break;
        }
    }
    // The grass also runs underneath the land. Lying 6 cm lower keeps the two planes from
    // flickering through each other.
    far.Plane(outer.w(), outer.d(), kGrass, At({outer.c().x, -0.06f, outer.c().y}));
    Visual("Surroundings", far, false);
}

void Builder::Streets() {
    MeshBuilder b;
    const float W = d_.roadWidth;
    // The first and last entries of the street lists are taken as the outermost streets, so the
    // lists must be sorted. Half a road width is added because the entries are centre lines.
    const float xa = d_.streetsX.front() - W / 2, xb = d_.streetsX.back() + W / 2;
    const float za = d_.streetsZ.front() - W / 2, zb = d_.streetsZ.back() + W / 2;
    auto nearCross = [&](float v, const std::vector<float>& lines, float clear) {
        for (float l : lines)
            if (std::fabs(v - l) < clear)
                return true;
        return false;
    };
    // Markings are flat quads on the asphalt: their sides, a centimetre high, are never
    // seen, and as boxes they were most of the streets' triangles.
    const float dash = 3, gap = 3, markY = 0.03f;
    // The dashes repeat every 6 m, and one is left out when its middle is within W / 2 + 3.5 of a
    // crossing street's centre: 8.5 m for a 10 m road. The same test drops a dash that would stick
    // out past the end of the road, since an outermost street is always that close.
    for (float x : d_.streetsX) {
        b.Box({W, 0.04f, zb - za}, kAsphalt, At({x, 0.0f, (za + zb) / 2}));
        for (float z = za; z < zb; z += dash + gap)
            if (!nearCross(z + dash / 2, d_.streetsZ, W / 2 + 3.5f))
                b.Plane(0.16f, dash, kLaneMark, At({x, markY, z + dash / 2}));
    }
    for (float z : d_.streetsZ) {
        // Raised by a millimetre against the other direction. Both sets of boxes cover the
        // crossings, and at equal heights their tops would flicker. The tops are at 0.02 and
        // 0.021, so the markings at 0.03 clear both.
        b.Box({xb - xa, 0.04f, W}, kAsphalt, At({(xa + xb) / 2, 0.001f, z}));
        for (float x = xa; x < xb; x += dash + gap)
            if (!nearCross(x + dash / 2, d_.streetsX, W / 2 + 3.5f))
                b.Plane(dash, 0.16f, kLaneMark, At({x + dash / 2, markY, z}));
    }
    // Zebra crossings on every arm of every crossing.
    const float off = W / 2 + 1.6f;
    for (float x : d_.streetsX)
        for (float z : d_.streetsZ) {
            for (float sgn : {-1.0f, 1.0f}) {
                const float zz = z + sgn * off;
                // The outermost streets have no arm beyond the grid, so a crossing that would land
                // outside the asphalt is left out.
                if (zz > za && zz < zb)
                    for (int i = 0; i < 6; ++i)
                        b.Plane(0.55f, 2.4f, kLaneMark,
                                At({x - W / 2 + 0.9f + 1.25f * static_cast<float>(i), markY, zz}));
                const float xx = x + sgn * off;
                if (xx > xa && xx < xb)
                    for (int i = 0; i < 6; ++i)
                        b.Plane(2.4f, 0.55f, kLaneMark,
                                At({xx, markY, z - W / 2 + 0.9f + 1.25f * static_cast<float>(i)}));
            }
        }
    Visual("Streets", b, false);
}

void Builder::Water() {
    if (!d_.water)
        return;
    const Rect land = Land();
    const float reach = 350;
    const float h = d_.half();
    // Starts as the whole area out to the horizon and is then trimmed at the quay, so the water
    // also spreads sideways beyond the land's corners.
    Rect water{-h - reach, -h - reach, h + reach, h + reach};
    Vector3 wallCenter(0), wallSize(1), edgeDir(1, 0, 0);
    const float thick = 1.0f;
    switch (d_.water->side) {
        case Side::North:
            water.z0 = land.z1;
            // The wall is 12 m high and centred at y = 2, so it runs from -4, the top of the water
            // bed, up to 8, the same height as the other edge walls. It stands just outside the
            // land. The 0 is right along the quay because the water cuts only the other axis. The
            // other three sides follow the same pattern.
            wallCenter = {0, kWallHeight / 2 - 2, land.z1 + thick / 2};
            wallSize = {land.w(), kWallHeight + 4, thick};
            edgeDir = {1, 0, 0};
            break;
        case Side::South:
            water.z1 = land.z0;
            wallCenter = {0, kWallHeight / 2 - 2, land.z0 - thick / 2};
            wallSize = {land.w(), kWallHeight + 4, thick};
            edgeDir = {1, 0, 0};
            break;
        case Side::East:
            water.x0 = land.x1;
            wallCenter = {land.x1 + thick / 2, kWallHeight / 2 - 2, 0};
            wallSize = {thick, kWallHeight + 4, land.d()};
            edgeDir = {0, 0, 1};
            break;
        case Side::West:
            water.x1 = land.x0;
            wallCenter = {land.x0 - thick / 2, kWallHeight / 2 - 2, 0};
            wallSize = {thick, kWallHeight + 4, land.d()};
            edgeDir = {0, 0, 1};
            break;
    }
    Solid("QuayWall", wallCenter, wallSize, kObstacleLayer);
    Solid("WaterBed", {water.c().x, -4.5f, water.c().y}, {water.w(), 1, water.d()}, kWaterLayer);
    MeshBuilder b;
    b.Plane(water.w(), water.d(), kWater, At({water.c().x, -0.7f, water.c().y}));
    // The quay's face, its edge stones and bollards along it.
    const Vector3 edge{wallCenter.x, 0, wallCenter.z};
    const float len = edgeDir.x != 0 ? land.w() : land.d();
    const Vector3 faceSize = edgeDir.x != 0 ? Vector3(len, 1.4f, 0.6f) : Vector3(0.6f, 1.4f, len);
    // The face spans y from -1.3 to 0.1, so it dips below the water surface at -0.7 and no gap
    // shows between water and stone.
    b.Box(faceSize, kConcrete, At(edge + Vector3(0, -0.6f, 0)));
    const Vector3 capSize = edgeDir.x != 0 ? Vector3(len, 0.14f, 0.8f) : Vector3(0.8f, 0.14f, len);
    b.Box(capSize, kKerb, At(edge + Vector3(0, 0.07f, 0)));
    // Low's bollards have fewer facets (a quay's worth of them is thousands of triangles).
    MeshBuilder simple;
    // Copied before the bollards are added, so both versions share the water plane, the quay face
    // and its cap, and differ only in the bollards.
    if (withSimpleModels_)
        simple = b;
    // Starts 4 m from one end and stops at least 2 m short of the other. A quay of 100 m gets
    // bollards from -46 to 44, eleven in all.
    for (float t = -len / 2 + 4; t < len / 2 - 2; t += 9) {
        const Vector3 p = edge + edgeDir * t + Vector3(0, 0.45f, 0);
        b.Cylinder(0.22f, 0.8f, 8, Hex(0x3a3f48), At(p));
        b.Sphere(0.25f, 8, 4, Hex(0x3a3f48), At(p + Vector3(0, 0.4f, 0)));
        if (withSimpleModels_) {
            simple.Cylinder(0.22f, 0.8f, 5, Hex(0x3a3f48), At(p));
            simple.Sphere(0.25f, 5, 3, Hex(0x3a3f48), At(p + Vector3(0, 0.4f, 0)));
        }
    }
    water_ = Visual("Water", b, false)->GetComponent<Render::MeshRenderer>();
    if (withSimpleModels_ && water_)
        water_->lowMesh = simple.OrderOutsideIn().Build("Water_Low");
}

void Builder::Edges() {
    const Rect land = Land();
    MeshBuilder b;
    const Color hedge = Hex(0x4f9e43);
    // Takes a base point on the ground and a size whose y is ignored. The collider rises to the
    // full wall height, while the hedge drawn in the same place is only 1.3 m high.
    auto side = [&](const std::string& name, const Vector3& c, const Vector3& size) {
        Solid(name, c + Vector3(0, kWallHeight / 2, 0), {size.x, kWallHeight, size.z},
              kObstacleLayer);
        b.RoundedBox({size.x, 1.3f, size.z}, 0.3f, 1, hedge, At(c + Vector3(0, 0.65f, 0)));
    };
    const bool wN = d_.water && d_.water->side == Side::North;
    const bool wS = d_.water && d_.water->side == Side::South;
    const bool wE = d_.water && d_.water->side == Side::East;
    const bool wW = d_.water && d_.water->side == Side::West;
    // The water side gets no hedge, as Water has already put its own wall there. The others are
    // 1.2 m thick and centred 0.6 m inside, so their outer face is flush with the land's edge.
    if (!wN)
        side("EdgeNorth", {land.c().x, 0, land.z1 - 0.6f}, {land.w(), 0, 1.2f});
    if (!wS)
        side("EdgeSouth", {land.c().x, 0, land.z0 + 0.6f}, {land.w(), 0, 1.2f});
    if (!wE)
        side("EdgeEast", {land.x1 - 0.6f, 0, land.c().y}, {1.2f, 0, land.d()});
    if (!wW)
        side("EdgeWest", {land.x0 + 0.6f, 0, land.c().y}, {1.2f, 0, land.d()});
    Visual("Hedges", b);

    // The kerb around the outside of the street grid, and props along it.
    const float W = d_.roadWidth;
    const Rect outerKerb{d_.streetsX.front() - W / 2, d_.streetsZ.front() - W / 2,
                         d_.streetsX.back() + W / 2, d_.streetsZ.back() + W / 2};
    MeshBuilder k;
    const float t = 0.25f;
    // The two kerbs along x are longer by one thickness at each end and fill the corners; the two
    // along z stop short of them, so no pieces overlap.
    k.Box({outerKerb.w() + 2 * t, 0.12f, t}, kKerb,
          At({outerKerb.c().x, 0.06f, outerKerb.z0 - t / 2}));
    k.Box({outerKerb.w() + 2 * t, 0.12f, t}, kKerb,
          At({outerKerb.c().x, 0.06f, outerKerb.z1 + t / 2}));
    k.Box({t, 0.12f, outerKerb.d()}, kKerb, At({outerKerb.x0 - t / 2, 0.06f, outerKerb.c().y}));
    k.Box({t, 0.12f, outerKerb.d()}, kKerb, At({outerKerb.x1 + t / 2, 0.06f, outerKerb.c().y}));
    Visual("OuterKerb", k, false);
    // The negative inset moves the line outward, off the road and onto the sidewalk that surrounds
    // the grid.
    const Rect props = outerKerb.Inset(-kKerbInset);
    // Outward-facing props: walk the sides with the street on the inside.
    const float spacing = d_.propSpacing;
    if (d_.sidewalkProps.empty())
        return;
    auto run = [&](Vector2 a, Vector2 b2, float yaw) {
        const float len = glm::distance(a, b2);
        const Vector2 dir = (b2 - a) / len;
        // Keeps clear of both corners by the sidewalk's width plus 4 m, and places props half as
        // far apart again as those round the blocks.
        for (float s = d_.sidewalkWidth + 4; s < len - d_.sidewalkWidth - 4; s += spacing * 1.5f) {
            const Vector2 p = a + dir * s;
            bool atCrossing = false;
            // The runs are parallel to an axis, so exactly one component of dir is non-zero and
            // only the streets that cross this run are tested. With a 10 m road, props keep 8 m
            // from each such centre line. A skipped spot does not use up a kind from the cycle.
            for (float x : d_.streetsX)
                atCrossing |= dir.x != 0 && std::fabs(p.x - x) < W / 2 + 3;
            for (float z : d_.streetsZ)
                atCrossing |= dir.y != 0 && std::fabs(p.y - z) < W / 2 + 3;
            if (atCrossing)
                continue;
            const std::string& kind =
                d_.sidewalkProps[static_cast<std::size_t>(propCycle_++) % d_.sidewalkProps.size()];
            Prop(kind, p, yaw);
        }
    };
    // Props face the street, which lies inside this rectangle.
    run({props.x0, props.z0}, {props.x1, props.z0}, 0);
    run({props.x0, props.z1}, {props.x1, props.z1}, 180);
    run({props.x0, props.z0}, {props.x0, props.z1}, 90);
    run({props.x1, props.z0}, {props.x1, props.z1}, -90);
}

// The answer depends on when it is asked, because the list grows during the build: only what has
// been placed so far counts. Ordinary props are not in the list and do not block one another.
bool Builder::Blocked(const Vector2& p, float margin) const {
    for (const Rect& f : footprints_)
        if (f.Contains(p, margin))
            return true;
    return false;
}

// Places the prop without testing the spot, so callers that need it free ask Blocked first. An
// unknown kind returns null without a log line and is not counted. The number in the name runs
// across all kinds, as in bench_0, tree_1, which keeps names unique.
GameObject* Builder::Prop(const std::string& kindName, const Vector2& at, float yaw) {
    const PropKind* kind = FindPropKind(kindName);
    if (!kind)
        return nullptr;
    const std::string name = std::string(kind->name) + "_" + std::to_string(r_.props);
    GameObject* go = SpawnProp(s_, *kind, {at.x, 0, at.y}, yaw, name);
    ++r_.props;
    return go;
}

void Builder::KerbProps(const Rect& kerb, float cornerClear) {
    if (d_.sidewalkProps.empty())
        return;
    struct Edge {
        Vector2 a, b;
        float yaw;  // props turn toward the street
    };
    const Edge edges[] = {{{kerb.x0, kerb.z0}, {kerb.x1, kerb.z0}, 180},
                          {{kerb.x1, kerb.z0}, {kerb.x1, kerb.z1}, 90},
                          {{kerb.x1, kerb.z1}, {kerb.x0, kerb.z1}, 0},
                          {{kerb.x0, kerb.z1}, {kerb.x0, kerb.z0}, -90}};
    for (const Edge& e : edges) {
        const float len = glm::distance(e.a, e.b);
        // An edge shorter than its two corner clearances gets no props at all.
        const float usable = len - 2 * cornerClear;
        if (usable < 0)
            continue;
        // The spacing from the data is a minimum: the props are spread evenly so that the first
        // and last sit right at the corner clearances. An edge of 40 with a clearance of 6.5
        // leaves 27; at a spacing of 8 that makes 4 props, 9 m apart. A single prop goes to the
        // middle.
        const int n = std::max(1, static_cast<int>(usable / d_.propSpacing) + 1);
        const float step = n > 1 ? usable / static_cast<float>(n - 1) : 0;
        const Vector2 dir = (e.b - e.a) / len;
        for (int i = 0; i < n; ++i) {
            const float s = n > 1 ? cornerClear + step * static_cast<float>(i) : len / 2;
            const Vector2 p = e.a + dir * s;
            if (Blocked(p, 0.8f))
                continue;
            const std::string& kind =
                d_.sidewalkProps[static_cast<std::size_t>(propCycle_++) % d_.sidewalkProps.size()];
            // Benches get the opposite direction to the other props, which look toward the street.
            Prop(kind, p, kind == "bench" ? e.yaw + 180 : e.yaw);
        }
    }
}

void Builder::BuildingsBlock(const Rect& lot, const std::string& id,
                             std::vector<BuildingShape>& out) {
    const BuildingRules& rules = d_.buildings;
    // Entries below this index were there before this lot was begun. Only they are tested for
    // clashes, since the lot's own buildings stand closer together than the clearance used below.
    const std::size_t reserved = footprints_.size();  // landmarks and the like, not neighbours
    // Two rows back to back along the longer side, each cut into fronts of varied width.
    const bool alongX = lot.w() >= lot.d();
    const float length = alongX ? lot.w() : lot.d();
    const float depth = alongX ? lot.d() : lot.w();
    // A row needs at least 8 m of depth: a lot 20 deep gets two rows of 10, and one 12 deep gets a
    // single row of 12.
    const int rows = depth >= 2 * 8.0f ? 2 : 1;
    const float rowDepth = depth / static_cast<float>(rows);
    for (int row = 0; row < rows; ++row) {
        float at = 0;
        while (length - at > 1) {
            float width = rng_.Range(rules.minWidth, rules.maxWidth);
            // Avoids a sliver at the end of the row. With a minimum width of 8, a building that
            // would leave less than 4.8 m takes the rest as well. A draw wider than what is left
            // gives a negative remainder and is cut to fit in the same way.
            if (length - at - width < rules.minWidth * 0.6f)
                width = length - at;
            const float gapAfter = rng_.Next() < 0.2f ? 2.5f : 0.0f;  // an alley now and then
            const float front = std::min(width, length - at);
            const float bd = rowDepth - rng_.Range(0.0f, 2.0f);  // some sit back a little
            BuildingShape shape;
            // The building is centred in its front, so an alley's 2.5 m comes off its own width,
            // 1.25 on either side, and the next front still begins where this one ends.
            const float u = at + front / 2;
            // Both rows keep their backs on the line between them, and the set-back opens toward
            // the street. With rows 10 deep and a building depth of 9, the first row covers 1 to
            // 10 and the second 10 to 19.
            const float v = row == 0 ? rowDepth - bd / 2 : rowDepth + bd / 2;
            shape.center = alongX ? Vector2(lot.x0 + u, lot.z0 + (rows == 1 ? depth / 2 : v))
                                  : Vector2(lot.x0 + (rows == 1 ? depth / 2 : v), lot.z0 + u);
            shape.size = alongX ? Vector2(front - gapAfter, bd) : Vector2(bd, front - gapAfter);
            shape.height = rng_.Range(rules.minHeight, rules.maxHeight);
            shape.storey = rules.storey;
            shape.wall = d_.palette[static_cast<std::size_t>(
                rng_.Index(static_cast<int>(d_.palette.size())))];
            shape.awning = Hex(rng_.Next() < 0.5f ? 0xd9342b : 0x2f7d4a);
            // Moves on before either skip below, or a front that is dropped would be tried without
            // end. All random draws are also done by now, so dropping a building leaves the others
            // in this lot unchanged.
            at += front;
            if (shape.size.x < 4 || shape.size.y < 4)
                continue;
            const Rect fp{shape.center.x - shape.size.x / 2, shape.center.y - shape.size.y / 2,
                          shape.center.x + shape.size.x / 2, shape.center.y + shape.size.y / 2};
            bool clash = false;
            // The negative inset asks for 1.5 m of free space between the building and whatever
            // was there first.
            for (std::size_t i = 0; i < reserved; ++i)
                clash |= footprints_[i].Overlaps(fp.Inset(-1.5f));
            if (clash)
                continue;  // a landmark stands here
            // The outline, the footprint and the collider are recorded together from the same
            // shape. A building missing from one of them would be seen but not solid, or solid but
            // not avoided by the props.
            out.push_back(shape);
            footprints_.push_back(fp);
            Solid("Building_" + id + "_" + std::to_string(r_.buildings),
                  {shape.center.x, shape.height / 2, shape.center.y},
                  {shape.size.x, shape.height, shape.size.y}, kObstacleLayer, "Building");
            ++r_.buildings;
        }
    }
}

void Builder::ParkBlock(const Rect& lot, MeshBuilder& b) {
    b.Box({lot.w(), 0.1f, lot.d()}, kGrass, At({lot.c().x, 0.05f, lot.c().y}));
    // The paths' tops are at 0.11, a centimetre above the grass at 0.1, so they show on it without
    // flickering.
    b.Box({lot.w(), 0.02f, 3.0f}, kParkPath, At({lot.c().x, 0.1f, lot.c().y}));
    b.Box({3.0f, 0.02f, lot.d()}, kParkPath, At({lot.c().x, 0.1f, lot.c().y}));
    // Trees on a loose grid, clear of the paths.
    for (float x = lot.x0 + 4; x < lot.x1 - 3; x += 7)
        for (float z = lot.z0 + 4; z < lot.z1 - 3; z += 7) {
            // The shift is drawn for each grid cell, whether or not a tree ends up there, while
            // the tree's angle is drawn only when it is planted. A landmark in a park therefore
            // changes the random values that follow.
            const Vector2 p(x + rng_.Range(-1.5f, 1.5f), z + rng_.Range(-1.5f, 1.5f));
            // The paths are 3 m wide, so 3.5 m from the centre line leaves 2 m between a trunk's
            // position and the path's edge.
            if (std::fabs(p.x - lot.c().x) < 3.5f || std::fabs(p.y - lot.c().y) < 3.5f)
                continue;
            if (!Blocked(p, 1.5f))
                Prop("tree", p, rng_.Range(0, 360));
        }
    // Benches and bins along the paths, a fence along the two long edges.
    for (float sgn : {-1.0f, 1.0f}) {
        // Quarter and three-quarter points keep the benches away from the junction in the middle.
        // At 2.4 m from the centre line they stand just off the path, whose edge is at 1.5.
        for (float t : {0.25f, 0.75f}) {
            Prop("bench", {lot.x0 + lot.w() * t, lot.c().y + sgn * 2.4f}, sgn > 0 ? 0.0f : 180.0f);
            Prop("bench", {lot.c().x + sgn * 2.4f, lot.z0 + lot.d() * t}, sgn > 0 ? 90.0f : -90.0f);
        }
        Prop("bin", {lot.c().x + sgn * 2.6f, lot.c().y + 2.6f}, 0);
    }
    for (float x = lot.x0 + 1.5f; x < lot.x1 - 1; x += 2.2f) {
        // Leaves an opening where the path running along z meets the fence.
        if (std::fabs(x - lot.c().x) < 3)
            continue;
        Prop("fence", {x, lot.z0 + 0.4f}, 0);
    }
}

void Builder::PlazaBlock(const Rect& lot, MeshBuilder& b, const std::string& id) {
    // Paving squares, a fountain in the middle, kiosks and benches round it.
    const Color light = Hex(0xe4ddcf);
    // Only every second square is drawn, like a chessboard, and the sidewalk slab shows through as
    // the other colour. Squares at the far edges are cut to fit: a lot 10 wide has columns of 4, 4
    // and 2. The slack of 0.1 prevents a hair-thin last column.
    for (float x = lot.x0; x < lot.x1 - 0.1f; x += 4)
        for (float z = lot.z0; z < lot.z1 - 0.1f; z += 4)
            if ((static_cast<int>((x - lot.x0) / 4) + static_cast<int>((z - lot.z0) / 4)) % 2)
                b.Box({std::min(4.0f, lot.x1 - x), 0.02f, std::min(4.0f, lot.z1 - z)}, light,
                      At({x + std::min(4.0f, lot.x1 - x) / 2, kSidewalkTop + 0.01f,
                          z + std::min(4.0f, lot.z1 - z) / 2}));
    const Vector2 c = lot.c();
    b.Cylinder(4.0f, 0.7f, 20, kConcrete, At({c.x, 0.35f, c.y}));
    b.Cylinder(3.6f, 0.1f, 20, kWater, At({c.x, 0.62f, c.y}));
    b.Cylinder(0.5f, 2.4f, 10, kConcrete, At({c.x, 1.2f, c.y}));
    b.Cylinder(1.4f, 0.3f, 14, kConcrete, At({c.x, 2.3f, c.y}));
    b.Sphere(0.5f, 10, 6, kWater, At({c.x, 2.7f, c.y}));
    // Recorded so that later steps, such as kerb props, start points and pickup spots, stay out of
    // the fountain. The furniture below is placed without that test and keeps its distance through
    // its own measurements.
    footprints_.push_back({c.x - 4, c.y - 4, c.x + 4, c.y + 4});
    Solid("Fountain_" + id, {c.x, 0.6f, c.y}, {7.6f, 1.2f, 7.6f}, kObstacleLayer, "Building");
    // The half extents are taken 3 m in from the lot's edge, and the corner pieces are placed
    // relative to them. Three corners get a kiosk, and the fourth, at low x and low z, gets the
    // pile of boxes.
    const float rx = lot.w() * 0.5f - 3, rz = lot.d() * 0.5f - 3;
    Prop("kiosk", {c.x - rx + 1, c.y + rz - 1}, 135);
    Prop("kiosk", {c.x + rx - 1, c.y - rz + 1}, -45);
    Prop("kiosk", {c.x + rx - 1, c.y + rz - 1}, -135);
    for (int i = 0; i < 8; ++i) {
        // Angles are measured from +z toward +x, the same way as yaw, so adding 180 turns a piece
        // to look at the fountain. The first stands at 22.5 degrees and looks along 202.5. The
        // half step also puts the lamps, at 0, 90, 180 and 270, between two pieces.
        const float a = Mathf::Deg2Rad * (22.5f + 45.0f * static_cast<float>(i));
        const Vector2 p = c + 7.5f * Vector2(std::sin(a), std::cos(a));
        Prop(i % 2 ? "bin" : "bench", p, 180.0f + 22.5f + 45.0f * static_cast<float>(i));
    }
    for (int i = 0; i < 4; ++i) {
        const float a = Mathf::Deg2Rad * (90.0f * static_cast<float>(i));
        Prop("lamp", c + 11.0f * Vector2(std::sin(a), std::cos(a)), 90.0f * static_cast<float>(i));
    }
    for (int i = 0; i < 6; ++i)
        Prop("box",
             {c.x - rx + 1 + 1.1f * static_cast<float>(i % 3),
              c.y - rz + 1 + 1.1f * static_cast<float>(i / 3)},
             rng_.Range(-10, 10));
}

void Builder::YardBlock(const Rect& lot, MeshBuilder& b, const std::string& id) {
    b.Box({lot.w(), 0.02f, lot.d()}, kConcrete, At({lot.c().x, kSidewalkTop + 0.01f, lot.c().y}));
    const Color colors[] = {Hex(0xd9342b), Hex(0x3b8fd1), Hex(0x2f7d4a), Hex(0xf2c14e),
                            Hex(0xe8a87c)};
    // Container stacks in rows with lanes between them; crates in the lanes.
    int stack = 0;
    for (float z = lot.z0 + 3; z < lot.z1 - 3; z += 7)
        for (float x = lot.x0 + 5; x < lot.x1 - 4; x += 9) {
            // About a quarter of the places hold three loose boxes instead of a stack. These add
            // no footprint, as boxes are ordinary props.
            if (rng_.Next() < 0.25f) {
                for (int k = 0; k < 3; ++k)
                    Prop("box", {x + rng_.Range(-2, 2), z + rng_.Range(-0.8f, 0.8f)},
                         rng_.Range(0, 90));
                continue;
            }
            const int high = 1 + rng_.Index(3);
            AppendContainers(b, {x, 0, z}, 0, high,
                             colors[static_cast<std::size_t>(rng_.Index(5))]);
            // The footprint is 10 cm larger on each side than the collider of 6 by 2.4. With the
            // grid of 9 by 7, this leaves 3 m between stacks end to end and 4.6 m between rows.
            footprints_.push_back({x - 3.1f, z - 1.3f, x + 3.1f, z + 1.3f});
            // Each container counts 2.62 m, so two make a box 5.24 high centred at 2.62, with its
            // base on the ground. The collider must follow the height given to AppendContainers.
            Solid("Containers_" + id + "_" + std::to_string(stack++),
                  {x, 1.31f * static_cast<float>(high), z},
                  {6.0f, 2.62f * static_cast<float>(high), 2.4f}, kObstacleLayer, "Building");
            // Stacks count as buildings in the report and share the running number used in
            // building names.
            ++r_.buildings;
        }
    for (float x = lot.x0 + 1.5f; x < lot.x1 - 1; x += 2.2f)
        if (std::fabs(x - lot.c().x) > 4)
            Prop("fence", {x, lot.z1 - 0.4f}, 0);
}

void Builder::Blocks() {
    const float S = d_.sidewalkWidth;
    for (int ix = 0; ix < d_.blocksX(); ++ix)
        for (int iz = 0; iz < d_.blocksZ(); ++iz) {
            const Rect block = FromVec(d_.BlockRect(ix, iz));
            const std::string id = std::to_string(ix) + "_" + std::to_string(iz);
            MeshBuilder b;
            // The sidewalk ring: a raised slab with a kerb round it.
            b.Box({block.w(), 0.08f, block.d()}, kSidewalk, At({block.c().x, 0, block.c().y}));
            // The kerb's top is at 0.08 and the slab's at 0.04, so the kerb shows as a raised rim.
            const float t = 0.25f;
            b.Box({block.w(), 0.12f, t}, kKerb, At({block.c().x, 0.02f, block.z0 + t / 2}));
            b.Box({block.w(), 0.12f, t}, kKerb, At({block.c().x, 0.02f, block.z1 - t / 2}));
            b.Box({t, 0.12f, block.d()}, kKerb, At({block.x0 + t / 2, 0.02f, block.c().y}));
            b.Box({t, 0.12f, block.d()}, kKerb, At({block.x1 - t / 2, 0.02f, block.c().y}));
            // The lot is what remains inside the sidewalk ring; the block functions place their
            // contents relative to it, not to the block.
            const Rect lot = block.Inset(S);
            std::vector<BuildingShape> buildings;
            switch (d_.KindOf(ix, iz)) {
                case BlockKind::Buildings:
                    BuildingsBlock(lot, id, buildings);
                    break;
                case BlockKind::Park:
                    ParkBlock(lot, b);
                    break;
                case BlockKind::Plaza:
                    PlazaBlock(lot, b, id);
                    break;
                case BlockKind::Yard:
                    YardBlock(lot, b, id);
                    break;
                case BlockKind::Lot:
                    b.Box({lot.w(), 0.1f, lot.d()}, kGrass, At({lot.c().x, 0.05f, lot.c().y}));
                    break;
            }
            // A quality that draws simple models (Low) gets the block with simpler buildings:
            // the same sidewalk, outlines and windows, fewer triangles. Made only when the
            // district opens at such a quality, so the others hold no second copy.
            const bool simpleToo = withSimpleModels_ && !buildings.empty();
            MeshBuilder simple;
            // Taken while the mesh holds the sidewalk but none of the buildings, so the simple
            // version needs only its own buildings added.
            if (simpleToo)
                simple = b;
            for (const BuildingShape& shape : buildings) {
                AppendBuilding(b, shape);
                if (simpleToo)
                    AppendSimpleBuilding(simple, shape);
            }
            GameObject* go = Visual("Block_" + id, b);
            if (simpleToo)
                if (auto* r = go->GetComponent<Render::MeshRenderer>())
                    r->lowMesh = simple.OrderOutsideIn().Build("Block_" + id + "_Low");
            // Comes after the lot has been filled, because it asks Blocked about the footprints
            // just recorded. The line runs 0.7 m inside the kerb and, with a sidewalk 4 m wide,
            // starts 6.5 m from the corners.
            KerbProps(block.Inset(kKerbInset), S + 2.5f);
        }
}

void Builder::Landmarks() {
    int n = 0;
    for (const LandmarkSpec& l : d_.landmarks) {
        // The model is shared between landmarks of one kind, so it is only read here; position and
        // yaw belong to the object made for each.
        const LandmarkModel& m = Landmark(l.kind);
        GameObject* go = GameObject::Create(l.kind + "_" + std::to_string(n++), &s_);
        go->transform()->SetPosition({l.at.x, 0, l.at.y});
        go->transform()->SetRotation(Euler(0, l.yaw, 0));
        go->AddComponent<Render::MeshRenderer>(m.mesh, nullptr);
        // A square of the larger half extent covers the landmark at any quarter turn without
        // working out its rotated outline. Half extents of 3 and 6 reserve 12 by 12 m.
        const float ext = std::max(m.footprint.x, m.footprint.y);
        footprints_.push_back({l.at.x - ext, l.at.y - ext, l.at.x + ext, l.at.y + ext});
        int k = 0;
        for (const SolidBox& sb : m.solids) {
            GameObject* part = GameObject::Create("Solid" + std::to_string(k++), &s_);
            // The solids are given in the landmark's own frame. As children with local positions
            // they follow its place and yaw, so the colliders stay aligned with the mesh.
            part->transform()->SetParent(go->transform(), false);
            part->transform()->SetLocalPosition(sb.center);
            part->AddComponent<BoxCollider>()->SetSize(sb.size);
            part->SetLayer(kObstacleLayer);
            part->SetTag("Building");
        }
        go->SetLayer(kObstacleLayer);
        ++r_.landmarks;
    }
}

void Builder::ExplicitProps() {
    const Rect land = Land();
    for (const PropSpec& p : d_.props) {
        // Hand-placed props come after landmarks and blocks, so the list of footprints is complete
        // and a spot inside any of them is found. A bad entry costs one prop and a warning, not
        // the whole district.
        if (!land.Inset(1).Contains(p.at) || Blocked(p.at, 0.5f)) {
            Log::Warning("District '" + d_.name + "': prop '" + p.kind + "' at (" +
                         std::to_string(p.at.x) + ", " + std::to_string(p.at.y) +
                         ") is off the land or inside a building; skipped");
            ++r_.skipped;
            continue;
        }
        Prop(p.kind, p.at, p.yaw);
    }
}

void Builder::AddLoop(const std::string& group, const std::vector<Vector2>& pts, bool twoWay,
                      int& loops, int& points) {
    GameObject* g = GameObject::Create(group, &s_);
    // The traffic picks the group nearest a random spot first: each group stands at the
    // middle of its loop, so that is the loop around the nearest block.
    Vector2 middle{0};
    for (const Vector2& p : pts)
        middle += p;
    if (!pts.empty())
        middle /= static_cast<float>(pts.size());
    // The group is moved before its points exist. Moving it afterwards would drag the children
    // along and shift the whole loop.
    g->transform()->SetPosition({middle.x, 0, middle.y});
    auto* spawner = g->AddComponent<PathPointSpawner>();
    spawner->layerMask = static_cast<int>(Bit(kGroundLayer));
    std::vector<Point*> made;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        GameObject* p = GameObject::Create(group + "_" + std::to_string(i), &s_);
        p->transform()->SetParent(g->transform(), false);
        // A world position, set after the parent, so the point stays on the computed loop wherever
        // the group stands.
        p->transform()->SetPosition({pts[i].x, 0, pts[i].y});
        made.push_back(p->AddComponent<Point>());
        spawner->objects.emplace_back(p->transform());
    }
    // A second pass, because a point may link to one that is created later. The remainder closes
    // the ring: with five points, point 4 leads to 0, and the previous one of 0 is 4. One-way
    // loops get forward links only.
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i]->nextPoint = made[(i + 1) % made.size()];
        if (twoWay)
            made[i]->previousPoint = made[(i + made.size() - 1) % made.size()];
    }
    ++loops;
    points += static_cast<int>(made.size());
}

void Builder::Paths() {
    const float W = d_.roadWidth, S = d_.sidewalkWidth;
    // The road carries two lanes, each W / 2 wide, so a lane's middle is W / 4 from the edge: 2 m
    // on an 8 m road. The negative inset by this amount carries a block's outline into the lane
    // beside it.
    const float laneOffset = W / 4;  // lane centre from the road edge
    for (int ix = 0; ix < d_.blocksX(); ++ix)
        for (int iz = 0; iz < d_.blocksZ(); ++iz) {
            const Rect block = FromVec(d_.BlockRect(ix, iz));
            const std::string id = std::to_string(ix) + "_" + std::to_string(iz);
            // Right-hand traffic: the lane next to the block goes round it clockwise.
            AddLoop(kLaneGroupPrefix + id, Loop(block.Inset(-laneOffset), 3, d_.laneSpacing, true),
                    false, r_.laneLoops, r_.lanePoints);
            AddLoop(kSidewalkGroupPrefix + id,
                    Loop(block.Inset(S / 2), 1.5f, d_.sidewalkSpacing, false), true,
                    r_.sidewalkLoops, r_.sidewalkPoints);
        }
    // The outer lanes of the edge streets go round the whole grid the other way.
    const Rect grid{d_.streetsX.front(), d_.streetsZ.front(), d_.streetsX.back(),
                    d_.streetsZ.back()};
    AddLoop(std::string(kLaneGroupPrefix) + "Outer",
            Loop(grid.Inset(-laneOffset), 6, d_.laneSpacing, false), false, r_.laneLoops,
            r_.lanePoints);
    AddLoop(std::string(kSidewalkGroupPrefix) + "Outer",
            Loop(grid.Inset(-(W / 2 + S / 2)), 2, d_.sidewalkSpacing, false), true,
            r_.sidewalkLoops, r_.sidewalkPoints);
}

void Builder::StartPoints() {
    const Rect land = Land();
    for (const StartPointSpec& sp : d_.startPoints) {
        // Stricter than the test in PlaceLevelStarts, with 1.5 m from the edge and 1 m from
        // footprints against 1 and 0.8. A point kept here would therefore pass there too and is
        // fit to move a level's start to.
        if (!land.Inset(1.5f).Contains(sp.at) || Blocked(sp.at, 1.0f)) {
            Log::Warning("District '" + d_.name + "': start point '" + sp.name +
                         "' is off the land or inside a building; skipped");
            ++r_.skipped;
            continue;
        }
        starts_.push_back(sp);
    }
    if (starts_.empty()) {
        Log::Warning("District '" + d_.name +
                     "': no usable start point; starting on the first crossing");
        // The first crossing is on the road, outside every block, so it is a sensible place when
        // the file offers none. Later steps can then count on at least one start point.
        starts_.push_back({"Crossing", {d_.streetsX.front(), d_.streetsZ.front()}, 0});
    }
    for (const StartPointSpec& sp : starts_) {
        GameObject* go = GameObject::Create(kStartPointPrefix + sp.name, &s_);
        go->transform()->SetPosition({sp.at.x, 0, sp.at.y});
        go->transform()->SetRotation(Euler(0, sp.yaw, 0));
        ++r_.startPoints;
    }
}

// Runs after the steps that create the static colliders, so the request is made with the
// district's walls and ground in place. The settings and the optional shipped mesh are handed over
// before RequestBuild.
void Builder::Navigation() {
    NavigationWorld* nav = NavigationWorld::Of(s_);
    NavMeshBuildSettings ns;
    ns.walkableLayerMask = kNavWalkableMask;
    ns.obstacleLayerMask = kNavObstacleMask;
    ns.agentRadius = 0.5f;
    ns.agentHeight = 1.8f;
    ns.agentMaxClimb = 0.4f;
    ns.cellSize = 0.3f;
    // The agent's heights are whole multiples of this: 1.8 is nine cells and the climb of 0.4 is
    // two.
    ns.cellHeight = 0.2f;
    ns.tileSize = 64;
    nav->SetSettings(ns);
    if (o_.useShippedNavMesh)
        nav->SetShippedMesh(Resources::FullPath(ShippedNavMeshFile(d_.name)));
    nav->RequestBuild();
}

void Builder::Wire() {
    SceneLook look;
    look.sunEuler = {46, -38, 0};
    look.sunColor = Color(1.0f, 0.93f, 0.82f);  // warm, a touch of orange
    look.sunIntensity = 1.0f;
    look.shadowStrength = 0.45f;
    look.fogStart = 70;
    look.fogEnd = 240;
    look.skyTop = Color(0.36f, 0.6f, 0.93f);
    look.skyHorizon = Color(0.78f, 0.87f, 0.96f);
    look.skyBottom = Color(0.78f, 0.87f, 0.96f);
    look.ambientSky = Color(0.5f, 0.56f, 0.68f);  // cool sky light
    look.ambientGround = Color(0.32f, 0.3f, 0.27f);
    const SceneLights lights = AddLighting(s_, look);
    std::vector<PoolSpec> pools;
    for (const PropKind& k : PropKinds())
        pools.push_back({k.breakEffect, k.breakEffect, 6});
    AddPoolManager(s_, pools);
    // Relies on StartPoints having run, which leaves at least one entry. This is a first position;
    // the level's own start can replace it further down.
    const StartPointSpec& start = starts_.front();
    GameObject* pig = SpawnPlayer(s_, {start.at.x, 0.05f, start.at.y}, start.yaw);
    // Without a pig the scene keeps its lights and pools, but gets no camera, sound, level or
    // people, since those are all set up around it.
    if (!pig)
        return;
    const float h = d_.half();
    GameObject* camera = AddMainCamera(s_, *pig, kCameraOffset,
                                       CameraPose{{0, h * 1.35f, -h * 1.55f}, {0, 0, h * 0.1f}},
                                       Bit(kObstacleLayer));
    auto* character = pig->GetComponent<Quorvale::Game::Character>();
    // The level kit takes the character by reference, so it cannot be added without one. The
    // camera and the sound are still set up, which leaves the district open to look at.
    if (!character) {
        AddSceneSound(s_, camera);
        return;
    }
    // The level kit: the hub, HUD, screens, map, loader and the start points of the levels
    // the catalogue plays here; the coins pay into the game's money, saved when it quits.
    Levels::LevelRunSetup setup;
    setup.sceneName = d_.name;
    setup.sky = lights.sky;
    setup.sun = lights.sun;
    setup.water = water_;
    setup.mapHalfSize = h;
    setup.camera = camera->GetComponent<Render::Camera>();
    setup.groundMask = LayerMask(static_cast<int>(Bit(kGroundLayer)));
    setup.spawner = SpawnerTuning();
    Levels::LevelRun run = Levels::AddLevelRun(s_, *character, setup);
    AddSceneSound(s_, camera);
    if (run.objects.items)
        PickupSpots(*run.objects.items);
    // The pig stands where the level begins before the people come, so the boss waits well
    // away from that spot (the start positions move it there again when the scene wakes).
    if (Transform* at = run.starts ? run.starts->CurrentStart() : nullptr)
        pig->transform()->SetPositionAndRotation(at->position(), at->rotation());
    // Traffic, walkers, thugs, the boss and the police; the HUD's stars follow the police.
    std::string suffix = d_.name;
    // Only the first letter changes, so "city" becomes "City". The cast is needed because toupper
    // is undefined for negative char values.
    if (!suffix.empty())
        suffix[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(suffix[0])));
    Population::AddDistrictPopulation(s_, suffix, static_cast<int>(Bit(kGroundLayer)));
    // Read after the population has been added, as that is the step that brings the police the
    // stars are to follow.
    if (run.hub && run.objects.hud.stars)
        run.objects.hud.stars->controller = run.hub->police.get();
    if (run.starts)
        PlaceLevelStarts(*run.starts);
}

// A level's start point from the catalogue that falls inside a building or off the land
// moves to the district's nearest start point, so no level begins in a wall.
void Builder::PlaceLevelStarts(Quorvale::Data::Levels::StartLevelPositions& starts) {
    const Rect land = Land();
    for (std::size_t i = 0; i < starts.startPosition.size(); ++i) {
        Transform* t = starts.startPosition[i].get();
        if (!t)
            continue;
        // Only x and z are tested. A start that is moved also gets a new height, 5 cm above the
        // ground, and the district point's yaw.
        const Vector3 p = t->position();
        const Vector2 at{p.x, p.z};
        if (land.Inset(1).Contains(at) && !Blocked(at, 0.8f))
            continue;
        // A plain search for the shortest distance in which the first of two equally near points
        // wins. Several levels may end up on the same point.
        const StartPointSpec* best = nullptr;
        float bestDistance = 0;
        for (const StartPointSpec& sp : starts_) {
            const float d = glm::length(sp.at - at);
            if (!best || d < bestDistance) {
                best = &sp;
                bestDistance = d;
            }
        }
        if (!best)
            continue;
        Log::Warning("District '" + d_.name + "': level " + std::to_string(i) +
                     " starts inside a building or off the land; moved to the nearest start "
                     "point");
        t->SetPosition({best->at.x, 0.05f, best->at.y});
        t->SetRotation(Euler(0, best->yaw, 0));
    }
}

// Called only from Wire and only when the level has an item controller, so a district built
// without the player reports no pickup spots.
void Builder::PickupSpots(Quorvale::Game::ItemController& items) {
    const Rect land = Land();
    for (const PickupSpotSpec& p : d_.pickupSpots) {
        if (!land.Inset(1).Contains(p.at) || Blocked(p.at, 0.5f)) {
            Log::Warning("District '" + d_.name + "': pickup spot '" + p.kind + "' at (" +
                         std::to_string(p.at.x) + ", " + std::to_string(p.at.y) +
                         ") is off the land or inside a building; skipped");
            ++r_.skipped;
            continue;
        }
        Pickups::AddPickupSpot(s_, items, PickupPoolOf(p.kind), {p.at.x, 0.05f, p.at.y});
        ++r_.pickupSpots;
    }
}

// The order matters. Landmarks come before Blocks so that buildings leave them room; explicit
// props and start points come after both, when the footprints are complete. Navigation follows the
// static colliders, and Wire is last because it needs the water renderer and the start points.
DistrictBuildReport Builder::Run() {
    RegisterCityLayers();
    Ground();
    Streets();
    Water();
    Landmarks();
    Blocks();
    Edges();
    ExplicitProps();
    Paths();
    StartPoints();
    Navigation();
    if (o_.withPlayer)
        Wire();
    return r_;
}

}  // namespace

// The path is relative to the resources folder, and Navigation turns it into a full one. For
// "city" it is City/navmesh/city.bin, so renaming a district means renaming this file too.
std::string ShippedNavMeshFile(const std::string& district) {
    return "City/navmesh/" + district + ".bin";
}

DistrictBuildReport BuildDistrict(Scene& scene, const DistrictData& d,
                                  const DistrictBuildOptions& options) {
    // The builder lives only for this call, which keeps its references to the scene, the data and
    // the options valid. What it created stays behind in the scene.
    Builder b(scene, d, options);
    g_lastReport = b.Run();
    g_lastName = d.name;
    return g_lastReport;
}

// The reference stays valid for the whole run of the program, but its contents change when another
// district is built. Copy it to compare two builds.
const DistrictBuildReport& LastDistrictReport() {
    return g_lastReport;
}

const std::string& LastDistrictName() {
    return g_lastName;
}

}  // namespace Content::City
