/*
 * Drives navigation agents over small meshes frame by frame and checks where they go, which
 * distances and speeds they report and when their calls are refused. Most tests build a mesh in
 * the fixture's world, create an agent, tick once to put it on the mesh and then set a
 * destination. The path arrives later, so the tests run frames until a condition holds or a time
 * limit passes. A RunUntil condition that just returns false lets a fixed time go by. The
 * scene-load test instead requests its build and waits for the new scene's first frame.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "NavTestWorld.h"

namespace NavTest {
namespace {

using AgentTest = NavWorldTest;

// Tests the wall's footprint grown by margin on each side, ignoring height. The wall is 1 m wide
// in x and 16 m long in z around the origin, so a margin of 0.3 puts the limits at 0.8 and 8.3.
bool InsideWall(const Vector3& p, float margin) {
    return std::fabs(p.x) < 0.5f + margin && std::fabs(p.z) < 8.0f + margin;
}

TEST_F(AgentTest, WalksAroundAWallAndRemainingDistanceFallsToZero) {
    ASSERT_TRUE(world->Build(FloorWithWall()));
    NavMeshAgent* agent = MakeAgent("walker", {-6, 0, 0});
    Tick();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));  // unknown until the path exists

    std::vector<float> remaining;
    float maxAbsZ = 0;
    bool enteredWall = false;
    const bool arrived = RunUntil(
        [&] {
            const Vector3 p = agent->transform()->position();
            maxAbsZ = std::max(maxAbsZ, std::fabs(p.z));
            // The mesh keeps the agent's radius (0.5) off the wall.
            enteredWall |= InsideWall(p, 0.3f);
            // Without a path the distance is infinite, and recording it would satisfy the check on
            // the first estimate below without proving anything.
            if (agent->hasPath())
                remaining.push_back(agent->remainingDistance());
            return agent->hasPath() && agent->remainingDistance() < 0.05f;
        },
        30.0f);
    ASSERT_TRUE(arrived) << "at " << agent->transform()->position().x << ","
                         << agent->transform()->position().z;
    EXPECT_FALSE(enteredWall);
    EXPECT_GT(maxAbsZ, 8.0f) << "went through the wall instead of around it";
    EXPECT_LT(glm::distance(agent->transform()->position(), Vector3(6, 0, 0)), 0.3f);

    // The first path estimate is the way around the wall (> 2 * sqrt(6^2 + 8.5^2) ≈ 20.8),
    // not the straight 12 m; afterwards it only falls (small steering wobble allowed).
    ASSERT_FALSE(remaining.empty());
    EXPECT_GT(remaining.front(), 20.0f);
    for (std::size_t i = 1; i < remaining.size(); ++i)
        EXPECT_LE(remaining[i], remaining[i - 1] + 0.05f) << i;
    EXPECT_NEAR(agent->remainingDistance(), 0.0f, 0.05f);
    // Standing at the goal: slowed to a stop, facing down the last leg (from the wall's end
    // at z ≈ 8.75 towards z = 0).
    RunUntil([] { return false; }, 1.0f);
    EXPECT_LT(Magnitude(agent->velocity()), 0.1f);
    EXPECT_LT(agent->transform()->forward().z, -0.5f);
}

TEST_F(AgentTest, RemainingDistanceAtLeastAgreesWithTheDistanceAllAlongAWalk) {
    ASSERT_TRUE(world->Build(FloorWithWall()));
    NavMeshAgent* agent = MakeAgent("walker", {-6, 0, 0});
    Tick();
    // The bounds lie near zero, around the 12 m straight line and around the path of more than 20
    // m. The last one, 60, is longer than the whole route, so only the infinite distance of a
    // pending path reaches it.
    const std::vector<float> bounds = {0.05f, 1, 4, 8, 12, 14, 20, 24, 60};
    // Both calls are made in the same frame and so describe the same state. The yes-or-no answer
    // must match d >= b for each bound, also when d is infinite.
    auto agrees = [&](const char* when) {
        const float d = agent->remainingDistance();
        for (float b : bounds)
            EXPECT_EQ(agent->RemainingDistanceAtLeast(b), d >= b)
                << when << ": " << d << " against " << b;
    };
    agrees("no destination");
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    agrees("path pending");
    // Around the wall the path is far longer than the straight line (12 m): both the
    // shortcut and the corner search answer along the way.
    int frames = 0;
    RunUntil(
        [&] {
            agrees("walking");
            // The first part is true on each call and is there to count frames without a separate
            // statement.
            return ++frames > 0 && agent->hasPath() && agent->remainingDistance() < 0.05f;
        },
        30.0f);
    agrees("arrived");
    // Proves that the walk was sampled over many frames and that the run did not end at once.
    EXPECT_GT(frames, 100);
}

TEST_F(AgentTest, WarpOffTheMeshMakesGuardedCallsHarmless) {
    NavMeshInput in = FloorWithWall();
    // A building that covers x and z from 8 to 16. Its centre serves below as a point within the
    // floor's outline that has no mesh.
    in.AddBox({12, 2, 12}, {8, 4, 8}, NavArea::Obstacle);
    ASSERT_TRUE(world->Build(in));
    NavMeshAgent* agent = MakeAgent("walker", {-6, 0, 0});
    Tick();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    Tick(10);

    LogCapture log;
    // The floor reaches only 20 m from the origin, so no mesh is near this point. Warp returns
    // false but still moves the object there.
    const Vector3 far(500, 0, 500);
    EXPECT_FALSE(agent->Warp(far));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform()->position(), far);

    EXPECT_FALSE(agent->SetDestination({6, 0, 0}));
    EXPECT_FALSE(agent->SetIsStopped(true));
    EXPECT_FALSE(agent->SetIsStopped(false));
    EXPECT_FALSE(agent->ResetPath());
    // This push must have no effect: the velocity checked below is still zero.
    agent->SetVelocity({1, 0, 0});
    agent->SetSpeed(5);
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    EXPECT_EQ(agent->velocity(), Vector3(0));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    Tick(30);
    EXPECT_EQ(agent->transform()->position(), far) << "an agent off the mesh must stay put";
    // Several calls were refused before this point, yet they share one line, so a script that
    // calls in each frame does not flood the log.
    EXPECT_EQ(log.Count("not active on a navigation mesh"), 1)
        << "logged once per stay off the mesh";

    // Inside a building is no mesh either.
    EXPECT_FALSE(agent->Warp({12, 0, 12}));
    EXPECT_FALSE(agent->isOnNavMesh());

    // Back on the mesh everything works again, and a new stay off it logs again.
    EXPECT_TRUE(agent->Warp({-6, 0, 3}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().z, 3.0f, 1e-3f);
    EXPECT_FALSE(agent->hasPath()) << "a warp drops the path";
    EXPECT_TRUE(agent->SetDestination({-6, 0, -3}));
    EXPECT_TRUE(
        RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.1f; }, 10.0f));
    EXPECT_FALSE(agent->Warp(far));
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    // The same capture is still running, so the count goes on from 1. The failed warp into the
    // building belonged to the first stay and added nothing; the successful warp ended that stay,
    // which lets this one log again.
    EXPECT_EQ(log.Count("not active on a navigation mesh"), 2);
}

TEST_F(AgentTest, StopHoldsThePathAndResumeFinishesIt) {
    ASSERT_TRUE(world->Build(Floor()));
    NavMeshAgent* agent = MakeAgent("walker", {-10, 0, 0});
    agent->SetSpeed(3);
    Tick();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    RunUntil([] { return false; }, 1.0f);
    // At 8 m/s² the agent needs about 0.4 s to reach 3 m/s, so after one second it must be near
    // full speed. Otherwise the stop below would prove little.
    ASSERT_GT(Magnitude(agent->velocity()), 2.5f);

    ASSERT_TRUE(agent->SetIsStopped(true));
    EXPECT_TRUE(agent->isStopped());
    RunUntil([] { return false; }, 1.0f);  // 3 m/s at 8 m/s² brakes in under 0.4 s
    EXPECT_LT(Magnitude(agent->velocity()), 0.01f);
    const Vector3 held = agent->transform()->position();
    const float left = agent->remainingDistance();
    RunUntil([] { return false; }, 1.0f);
    EXPECT_LT(glm::distance(agent->transform()->position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), left, 0.01f);
    // On the open floor the path is a straight line, so the distance kept while stopped must equal
    // the direct distance to the goal.
    EXPECT_NEAR(left, glm::distance(held, Vector3(10, 0, 0)), 0.05f);

    ASSERT_TRUE(agent->SetIsStopped(false));
    // No new destination is set: the path held during the stop must carry the agent to the end.
    EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 15.0f));
}

TEST_F(AgentTest, SpeedIsRespectedAndTimeScaleZeroFreezesAgents) {
    ASSERT_TRUE(world->Build(Floor()));
    NavMeshAgent* agent = MakeAgent("walker", {-15, 0, 0});
    agent->SetSpeed(2);
    // Reaching 2 m/s then takes only 2 / 100 = 0.02 s, so the speed is steady during the measured
    // second and the agent covers 2 m in it.
    agent->SetAcceleration(100);
    Tick();
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    RunUntil([] { return false; }, 2.0f);
    EXPECT_NEAR(Magnitude(agent->velocity()), 2.0f, 0.05f);
    const float x0 = agent->transform()->position().x;
    RunUntil([] { return false; }, 1.0f);
    EXPECT_NEAR(agent->transform()->position().x - x0, 2.0f, 0.1f);

    Time::SetTimeScale(0);
    const Vector3 frozen = agent->transform()->position();
    // Frames still run while game time stands still. The comparison is exact, so not even a tiny
    // drift is allowed.
    Tick(60);
    EXPECT_EQ(agent->transform()->position(), frozen);
    // The scale is global, not a setting of this agent, so it has to be set back before anything
    // can move again.
    Time::SetTimeScale(1);
    Tick(10);
    EXPECT_GT(agent->transform()->position().x, frozen.x);
}

TEST_F(AgentTest, AgentsAvoidEachOther) {
    ASSERT_TRUE(world->Build(Floor()));
    NavMeshAgent* a = MakeAgent("a", {-8, 0, 0});
    NavMeshAgent* b = MakeAgent("b", {8, 0, 0});
    Tick();
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
    float closest = 1e9f;
    const bool swapped = RunUntil(
        [&] {
            closest = std::min(
                closest, glm::distance(a->transform()->position(), b->transform()->position()));
            // While a path is pending its distance is infinite, so the run cannot end before both
            // agents have walked.
            return a->remainingDistance() < 0.2f && b->remainingDistance() < 0.2f;
        },
        30.0f);
    EXPECT_TRUE(swapped);
    // Head-on along the same line, yet they pass without overlapping (radii 0.5 + 0.5).
    EXPECT_GT(closest, 0.85f);
}

TEST_F(AgentTest, DisabledAgentLeavesTheCrowdAndRejoinsWhereItStands) {
    ASSERT_TRUE(world->Build(Floor()));
    NavMeshAgent* agent = MakeAgent("walker", {0, 0, 0});
    Tick();
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(world->agentCount(), 1);

    // Leaving the crowd must happen within this call, as no tick separates it from the checks.
    agent->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(world->agentCount(), 0);
    {
        LogCapture log;
        EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
        EXPECT_FALSE(agent->Warp({1, 0, 1}));
        EXPECT_TRUE(log.Contains("not active on a navigation mesh"));
    }
    // A pool moves the object, then activates it: the agent joins at the new place.
    agent->transform()->SetPosition({-12, 0, 7});
    agent->gameObject()->SetActive(true);
    // Joining is just as immediate, so an object taken from a pool can be given a destination in
    // the same frame.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(glm::distance(agent->nextPosition(), Vector3(-12, 0, 7)), 0.0f, 0.05f);

    Object::Destroy(agent->gameObject());
    Tick();
    EXPECT_EQ(world->agentCount(), 0);
}

TEST_F(AgentTest, MovingTheTransformTakesTheAgentAlongAndKeepsTheDestination) {
    ASSERT_TRUE(world->Build(Floor()));
    NavMeshAgent* agent = MakeAgent("walker", {-10, 0, -10});
    Tick();
    ASSERT_TRUE(agent->SetDestination({10, 0, 10}));
    Tick(20);
    // Moves the object from outside in the middle of a walk. The next tick must take over the new
    // place instead of pulling the object back to where the simulation had it.
    agent->transform()->SetPosition({5, 0, -10});
    // Turning the object to face something is not a move.
    agent->transform()->SetRotation(Euler(0, 90, 0));
    Tick();
    // The tolerance leaves room for a step the agent may take during that tick.
    EXPECT_NEAR(glm::distance(agent->nextPosition(), Vector3(5, 0, -10)), 0.0f, 0.2f);
    EXPECT_TRUE(
        RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.1f; }, 20.0f));
    EXPECT_LT(glm::distance(agent->transform()->position(), Vector3(10, 0, 10)), 0.3f);
}

TEST_F(AgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    ASSERT_TRUE(world->Build(Floor()));
    NavMeshAgent* agent = MakeAgent("walker", {-10, 0, 0});
    agent->SetStoppingDistance(3);
    Tick();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    // A fixed time is used because the remaining distance is not expected to approach zero here.
    RunUntil([] { return false; }, 12.0f);
    EXPECT_LT(Magnitude(agent->velocity()), 0.05f);
    const float left = agent->remainingDistance();
    // The agent may roll on a little inside the 3 m while it slows down, but by less than 1 m.
    EXPECT_GT(left, 2.0f);
    EXPECT_LE(left, 3.0f);
    // A new destination lifts the brake.
    ASSERT_TRUE(agent->SetDestination({-10, 0, 0}));
    // The new goal is about 17 m away, far outside the stopping distance, so the agent must pick
    // up speed again.
    RunUntil([] { return false; }, 1.0f);
    EXPECT_GT(Magnitude(agent->velocity()), 1.0f);
}

TEST_F(AgentTest, UnreachableDestinationGivesThePartialPathToTheNearestPoint) {
    NavMeshInput in = Floor();
    in.AddQuad({30, 0, -5}, {40, 0, 5}, NavArea::Walkable);  // an island east of the floor
    ASSERT_TRUE(world->Build(in));
    NavMeshAgent* agent = MakeAgent("walker", {0, 0, 0});
    Tick();
    // The call succeeds although the island cannot be reached: the floor ends at x = 20 and the
    // island begins at x = 30.
    ASSERT_TRUE(agent->SetDestination({35, 0, 0}));
    // It walks to the floor's east edge (x ≈ 19.25 after the radius margin) and settles
    // there within its radius instead of pressing against the edge for ever.
    RunUntil([] { return false; }, 15.0f);
    EXPECT_TRUE(agent->hasPath());
    // The distance runs to the end of the partial path. Measured to the requested point it would
    // still be almost 16 m.
    EXPECT_LE(agent->remainingDistance(), 0.5f);
    EXPECT_GT(agent->transform()->position().x, 18.6f);
    const Vector3 rest = agent->transform()->position();
    // Watching for three more seconds tells a real rest from a slow slide or a jitter along the
    // edge.
    RunUntil([] { return false; }, 3.0f);
    EXPECT_LT(glm::distance(agent->transform()->position(), rest), 0.02f);
    EXPECT_LT(Magnitude(agent->velocity()), 0.02f);
}

TEST_F(AgentTest, CrowdGrowsBeyondItsFirstCapacity) {
    ASSERT_TRUE(world->Build(Floor()));
    std::vector<NavMeshAgent*> agents;
    agents.reserve(150);
    // Makes 15 columns and 10 rows, 2.5 m apart. The last column stands at -18 + 14 * 2.5 = 17 and
    // the last row at -18 + 9 * 2.5 = 4.5, so the whole grid fits on the floor without overlaps.
    for (int i = 0; i < 150; ++i) {
        const int column = i % 15, row = i / 15;
        agents.push_back(
            MakeAgent("a" + std::to_string(i), {-18.0f + static_cast<float>(column) * 2.5f, 0,
                                                -18.0f + static_cast<float>(row) * 2.5f}));
    }
    Tick();
    EXPECT_GE(world->crowdCapacity(), 150);
    // Growing the crowd must not cost an agent its place, whether it joined early or late.
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->isOnNavMesh()) << a->name();
    // Each agent heads for its own position mirrored through the origin, for example from (-18,
    // -18) to (18, 18). The targets are on the floor, and the streams meet in the middle.
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->SetDestination(-a->transform()->position()));
    RunUntil([] { return false; }, 2.0f);
    int moving = 0;
    // The comparison adds 1 for each agent faster than 0.5 m/s. Not all 150 have to count: the one
    // at (-0.5, -0.5) has less than 2 m to go and may already have arrived.
    for (NavMeshAgent* a : agents)
        moving += Magnitude(a->velocity()) > 0.5f;
    EXPECT_GT(moving, 100);
}

TEST_F(AgentTest, AgentsWaitForTheBuildRequestedBySceneLoad) {
    SceneManager::RegisterScene("nav-town", [](Scene& s) {
        NavigationWorld* w = NavigationWorld::Of(s);
        // The source fills out and returns true to say that the geometry was collected; a false
        // return makes the build fail.
        w->SetGeometrySource([](Scene&, const NavMeshBuildSettings&, NavMeshInput& out) {
            out = FloorWithWall();
            return true;
        });
        // This only asks for a build. The mesh comes with the scene's first frame, so the walker
        // created below has to wait for it.
        w->RequestBuild();
        GameObject* go = GameObject::Create("walker");
        go->transform()->SetPosition({-6, 0, 0});
        go->AddComponent<NavMeshAgent>();
    });
    ASSERT_TRUE(SceneManager::LoadScene("nav-town"));
    Tick();  // the load completes at the end of this frame
    NavMeshAgent* agent = FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // From here on the test uses the loaded scene's world, not the fixture's.
    NavigationWorld* w = NavigationWorld::Active();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(agent->isOnNavMesh());
    Tick();  // first frame of the scene: built before any Start or Update runs
    EXPECT_TRUE(w->isBuilt());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({6, 0, 0}));
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
}

TEST_F(AgentTest, BuildWithoutGeometrySourceFailsCleanly) {
    // A working mesh comes first, so that the failed rebuild has something to discard.
    ASSERT_TRUE(world->Build(Floor()));
    LogCapture log;
    // Build without an argument asks this source for geometry, while Build(input) above was handed
    // it directly.
    world->SetGeometrySource(
        [](Scene&, const NavMeshBuildSettings&, NavMeshInput&) { return false; });
    EXPECT_FALSE(world->Build());
    EXPECT_FALSE(world->isBuilt()) << "a failed rebuild leaves no stale mesh behind";
    EXPECT_TRUE(log.Contains("could not be collected"));
    NavMeshAgent* agent = MakeAgent("walker", {0, 0, 0});
    Tick();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
}

}  // namespace
}  // namespace NavTest
