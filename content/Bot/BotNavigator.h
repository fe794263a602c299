#pragma once
// The autoplay bot's way-finding: a path over the scene's navigation mesh to a goal, walked
// corner by corner, and random reachable goals for roaming. Without a mesh it has no path
// and the bot drives straight at its goal.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Content {

class BotNavigator {
public:
    float cornerReach = 1.6f;    // a corner counts as passed this close (metres)
    float replanSeconds = 3.0f;  // paths are refreshed this often while followed

    static bool HasMesh();
    // Plans from `from` to `goal`; false (no path kept) when the goal cannot be reached.
    bool SetGoal(const Engine::Vector3& from, const Engine::Vector3& goal);
    void Clear();
    bool HasPath() const { return !corners_.empty(); }
    const Engine::Vector3& goal() const { return goal_; }
    // Counts down the re-planning time; true when the path should be planned again.
    bool Tick(float dt);
    // The point to steer at from `pos` (the next corner not yet reached); the goal once the
    // path is used up or when there is none.
    Engine::Vector3 Steer(const Engine::Vector3& pos);
    // A point of the mesh reachable from `from`, drawn within `radius` (the run's seeded random
    // numbers); none after a few failed draws.
    static std::optional<Engine::Vector3> RandomReachable(const Engine::Vector3& from,
                                                          float radius);

private:
    std::vector<Engine::Vector3> corners_;
    std::size_t next_ = 0;
    Engine::Vector3 goal_{0};
    float sincePlan_ = 0;
};

}  // namespace Content
