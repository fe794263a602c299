/*
 * Checks how triangles and solids become a walkable mesh and how point, line and path queries
 * answer on it. The parameterised cases each add bad geometry to a plain floor and compare the
 * counts of what was dropped. Other tests build whole inputs and probe the result at chosen
 * points, or look at empty meshes, refused settings and queries without a mesh. Expected positions
 * follow from the agent radius of 0.5 m and cells of 0.25 m.
 */
#include <cmath>
#include <limits>

#include "NavTestWorld.h"

namespace NavTest {
namespace {

using BuildTest = NavWorldTest;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One way to spoil the floor, with the triangle counts the report must then show. The spoil member
// is a plain function pointer, so the lambdas in the table cannot capture anything.
struct BadGeometryCase {
    const char* name;
    void (*spoil)(NavMeshInput&);
    int nonFinite, badIndex, degenerate;
};

class BadGeometryTest : public NavWorldTest,
                        public ::testing::WithParamInterface<BadGeometryCase> {};

TEST_P(BadGeometryTest, IsDroppedWithALogLineAndTheRestStillBuilds) {
    NavMeshInput in = Floor();
    GetParam().spoil(in);
    LogCapture log;
    NavMeshInputReport report;
    // The input must still hold its bad parts afterwards: the solids check below compares against
    // its size, and Build gets the same spoiled data and has to drop them itself.
    SanitizeNavMeshInput(in, &report);
    EXPECT_EQ(report.nonFinite, GetParam().nonFinite);
    EXPECT_EQ(report.badIndex, GetParam().badIndex);
    EXPECT_EQ(report.degenerate, GetParam().degenerate);
    EXPECT_EQ(report.kept, 2);  // the floor's two triangles
    EXPECT_EQ(report.solidsKept, 0);
    EXPECT_EQ(report.solidsDropped,
              static_cast<int>(in.solids.size()));  // every added solid is bad
    EXPECT_TRUE(log.Contains("dropped"));

    ASSERT_TRUE(world->Build(in));
    NavMeshHit hit;
    EXPECT_TRUE(world->SamplePosition({5, 0, 5}, hit, 0.5f));
}

// The three numbers are nonFinite, badIndex and degenerate. The solid cases expect zeros, because
// solids are counted apart from triangles. The last lambda makes the name part of the test's name,
// so names must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGeometryTest,
    ::testing::Values(
        BadGeometryCase{
            "NaNCorner",
            [](NavMeshInput& in) {
                in.Append({{0, 0, 0}, {kNaN, 0, 1}, {1, 0, 0}}, {0, 1, 2}, NavArea::Walkable);
            },
            1, 0, 0},
        BadGeometryCase{"InfiniteCorner",
                        [](NavMeshInput& in) {
                            in.vertices.push_back({std::numeric_limits<float>::infinity(), 0, 0});
                            // Indices written directly count from the start of the whole vertex
                            // list, so the corner just added is at size - 1.
                            const int v = static_cast<int>(in.vertices.size()) - 1;
                            in.indices.insert(in.indices.end(), {0, 1, v});
                            in.areas.push_back(NavArea::Walkable);
                        },
                        1, 0, 0},
        BadGeometryCase{"IndexOutOfRange",
                        [](NavMeshInput& in) {
                            // The floor's two triangles need at most six vertices, so 99 is past
                            // the end.
                            in.indices.insert(in.indices.end(), {0, 1, 99});
                            in.areas.push_back(NavArea::Walkable);
                        },
                        0, 1, 0},
        BadGeometryCase{"NegativeIndex",
                        [](NavMeshInput& in) {
                            in.indices.insert(in.indices.end(), {-1, 0, 1});
                            in.areas.push_back(NavArea::Walkable);
                        },
                        0, 1, 0},
        BadGeometryCase{"DanglingIndices",
                        [](NavMeshInput& in) {
                            // Two indices make no triangle. The incomplete rest is counted as one
                            // bad index, and no area is added for it.
                            in.indices.insert(in.indices.end(), {0, 1});
                        },
                        0, 1, 0},
        BadGeometryCase{"RepeatedCorner",
                        [](NavMeshInput& in) {
                            in.Append({{0, 0, 0}, {1, 0, 0}}, {0, 1, 1}, NavArea::Walkable);
                        },
                        0, 0, 1},
        BadGeometryCase{
            "CollinearCorners",
            [](NavMeshInput& in) {
                // Append counts indices from the vertices passed with it, so 0, 1, 2 mean these
                // three points and not the floor's corners. They lie on one line, which gives no
                // area although no corner repeats.
                in.Append({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}, NavArea::Walkable);
            },
            0, 0, 1},
        // A zero-size box collapses to 12 triangles without area.
        BadGeometryCase{"ZeroSizeBox",
                        [](NavMeshInput& in) {
                            in.AddBox({3, 1, 3}, {0, 0, 0}, NavArea::Obstacle);
                        },
                        0, 0, 12},
        BadGeometryCase{
            "FlatSolid",
            [](NavMeshInput& in) {
                in.solids.push_back(NavSolid{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, 1.0f});
            },
            0, 0, 0},
        BadGeometryCase{"NaNSolid",
                        [](NavMeshInput& in) {
                            in.AddSolid({{0, 0, 0}, {kNaN, 1, 0}, {1, 1, 1}});
                        },
                        0, 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BuildTest, NothingWalkableGivesAnEmptyMeshThatPlacesNoAgent) {
    NavMeshInput in;
    in.AddBox({0, 1, 0}, {4, 2, 4}, NavArea::Obstacle);
    // A wall standing upright is "walkable" geometry but far too steep.
    in.Append({{10, 0, 0}, {10, 3, 0}, {10, 3, 3}}, {0, 1, 2}, NavArea::Walkable);
    // An empty mesh still counts as a successful build; only placing agents and sampling fail on
    // it.
    ASSERT_TRUE(world->Build(in));
    EXPECT_TRUE(world->isBuilt());
    EXPECT_EQ(world->lastBuild().polygons, 0);
    // The agent stands on the box's roof at 1 + 2 / 2 = 2, the only level surface at hand.
    NavMeshAgent* agent = MakeAgent("walker", {0, 2, 0});
    Tick();
    EXPECT_FALSE(agent->isOnNavMesh());
    NavMeshHit hit;
    EXPECT_FALSE(world->SamplePosition({0, 2, 0}, hit, 5));
}

TEST_F(BuildTest, AllBadInputBuildsNothingAndDoesNotCrash) {
    NavMeshInput in;
    in.vertices = {{kNaN, kNaN, kNaN}, {1, 0, 0}};
    // These are two triangles: (0, 1, 1) uses the NaN vertex and repeats a corner, and (5, 6, 7)
    // points past the two vertices. Both go, hence 2 of 2 in the log.
    in.indices = {0, 1, 1, 5, 6, 7};
    LogCapture log;
    ASSERT_TRUE(world->Build(in));
    EXPECT_EQ(world->lastBuild().polygons, 0);
    EXPECT_TRUE(log.Contains("dropped 2 of 2"));
}

TEST_F(BuildTest, UnusableSettingsFailWithAReason) {
    NavMeshBuildSettings s;
    // Comparisons such as cellSize <= 0 are false for NaN, so a plain range check of that form
    // would let it through.
    s.cellSize = kNaN;
    world->SetSettings(s);
    LogCapture log;
    EXPECT_FALSE(world->Build(Floor()));
    EXPECT_FALSE(world->isBuilt());
    EXPECT_FALSE(world->lastBuild().error.empty());

    // Geometry spread over too many tiles is refused instead of exhausting memory.
    s = NavMeshBuildSettings{};
    s.useCache = false;
    world->SetSettings(s);
    NavMeshInput huge;
    // The square is 2,000 km wide, which at 0.25 m per cell means 8 million cells along each side.
    huge.AddQuad({-1e6f, 0, -1e6f}, {1e6f, 0, 1e6f}, NavArea::Walkable);
    EXPECT_FALSE(world->Build(huge));
    EXPECT_TRUE(log.Contains("tiles"));
}

TEST_F(BuildTest, ObstaclesAreCarvedAndSteepSurfacesAreNotWalkable) {
    NavMeshInput in = Floor();
    in.AddBox({8, 2, 8}, {6, 4, 6}, NavArea::Obstacle);  // a building
    // A 60 degree ramp leaning on nothing, from (−10,0,−15) rising towards +x.
    const float h = 3.0f * std::tan(60.0f * Mathf::Deg2Rad);
    in.Append({{-10, 0, -12}, {-7, h, -12}, {-7, h, -8}, {-10, 0, -8}}, {0, 2, 1, 0, 3, 2},
              NavArea::Walkable);
    ASSERT_TRUE(world->Build(in));

    NavMeshHit hit;
    EXPECT_FALSE(world->SamplePosition({8, 0, 8}, hit, 1.0f)) << "inside the building";
    EXPECT_FALSE(world->SamplePosition({8, 4, 8}, hit, 1.0f)) << "obstacle roofs are not walkable";
    // From inside the building the nearest floor is in front of its wall (z = 5), one agent
    // radius plus up to one cell away.
    ASSERT_TRUE(world->SamplePosition({8, 0, 6}, hit, 2.0f));
    // The wall at z = 5 less the 0.5 m radius gives 4.5, and up to one cell more gives 4.25. The
    // tolerance covers both.
    EXPECT_NEAR(hit.position.z, 4.35f, 0.2f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.01f) << "floors come out at their real height";
    // At x = -7.5 the ramp is about 2.5 * 1.732 = 4.3 m high and the probe is at about 4.7. The
    // surface is within the 0.5 m reach, so the miss is due to its steepness.
    EXPECT_FALSE(world->SamplePosition({-7.5f, h - 0.5f, -10}, hit, 0.5f)) << "the steep ramp";

    // Surface raycast from open floor into the building stops at its edge.
    EXPECT_TRUE(world->Raycast({8, 0, -5}, {8, 0, 8}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, 4.35f, 0.2f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.1f);
    EXPECT_FALSE(world->Raycast({-5, 0, -5}, {5, 0, -5}, hit)) << "clear line";
    // On a clear line the hit position is the end point of the line.
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
}

TEST_F(BuildTest, CalculatePathGoesAroundTheWallAndReportsPartialPaths) {
    NavMeshInput in = FloorWithWall();
    in.AddQuad({30, 0, -5}, {40, 0, 5}, NavArea::Walkable);
    ASSERT_TRUE(world->Build(in));

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A path around the wall needs at least the start, one bend and the goal.
    ASSERT_GE(path.corners.size(), 3u);
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    // With the margin the wall blocks about 2.5 x 17.5 m, so the way around is roughly 2 *
    // sqrt(4.75² + 8.75²) + 2.5, about 22.4 m.
    EXPECT_GT(length, 20.0f);
    EXPECT_LT(length, 23.0f);
    EXPECT_NEAR(glm::distance(path.corners.back(), Vector3(6, 0, 0)), 0.0f, 0.2f);

    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {35, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 20.0f);

    // The path object still holds the partial result from above, so this also shows that a failed
    // call clears the old corners.
    EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 0}, {200, 0, 0}, path))
        << "no mesh near the target";
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(BuildTest, QueriesWithoutAMeshReturnFalse) {
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10));
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    // Without a mesh the line counts as blocked, yet no edge was met and hit.hit stays false. A
    // true result alone therefore does not mean that hit describes an edge.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {1, 0, 1}, hit));
    EXPECT_FALSE(hit.hit);
}

// Adds up what is drawn instead of showing it, so that the drawing can be checked by numbers.
struct CountingDraw : INavMeshDebugDraw {
    double area = 0;
    int outer = 0, inner = 0;
    NavDebugColors colors;
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color&) override {
        // Half the length of the cross product of two sides is the triangle's area.
        area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    void Line(const Vector3&, const Vector3&, const Color& color) override {
        // A line comes without a kind and is told apart by its colour alone, so DrawDebug must be
        // given this object's own colors.
        if (color == colors.outerEdge)
            ++outer;
        else if (color == colors.innerEdge)
            ++inner;
    }
};

TEST_F(BuildTest, DebugDrawCoversTheWalkableSurface) {
    ASSERT_TRUE(world->Build(FloorWithWall()));
    CountingDraw draw;
    world->DrawDebug(draw, draw.colors);
    // 40 x 40 floor shrunk on each side by the 0.5 m radius and about one 0.25 m cell, minus
    // the 1 x 16 wall grown by the same margin.
    const double expected = 38.5 * 38.5 - 2.5 * 17.5;
    // The expected area is 1482.25 - 43.75 = 1438.5, and 2 percent of it is about 29. Forgetting
    // to cut out the wall would add 43.75 and fail.
    EXPECT_NEAR(draw.area, expected, expected * 0.02);
    // Four sides of the border and four of the hole make at least eight outer edges.
    EXPECT_GE(draw.outer, 8);  // the outer border and the hole around the wall
    EXPECT_GT(draw.inner, 0);
}

}  // namespace
}  // namespace NavTest
