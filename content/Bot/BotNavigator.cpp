/*
 * Plans a route over the navigation mesh and hands out the point to steer at. SetGoal stores the
 * corners, Steer moves an index along them as the position nears each one, and Tick tells the
 * caller when to plan again. After a failed plan Steer still answers with the goal itself.
 */
#include "content/Bot/BotNavigator.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"

namespace Content {

using Engine::Vector3;

namespace {
float FlatDistance(const Vector3& a, const Vector3& b) {
    return Engine::Magnitude(Vector3(a.x - b.x, 0, a.z - b.z));
}
}  // namespace

bool BotNavigator::HasMesh() {
    Engine::NavigationWorld* world = Engine::NavigationWorld::Active();
    return world && world->isBuilt();
}

// Clears first, so a failed plan leaves no old corners behind while the new goal stays for Steer.
// The path's status is not looked at here, unlike in RandomReachable.
bool BotNavigator::SetGoal(const Vector3& from, const Vector3& goal) {
    Clear();
    goal_ = goal;
    Engine::NavMeshPath path;
    if (!Engine::NavMesh::CalculatePath(from, goal, path) || path.corners.empty())
        return false;
    corners_ = path.corners;
    next_ = corners_.size() > 1 ? 1 : 0;  // the first corner is where we stand
    return true;
}

void BotNavigator::Clear() {
    corners_.clear();
    next_ = 0;
    sincePlan_ = 0;
}

bool BotNavigator::Tick(float dt) {
    sincePlan_ += dt;
    if (sincePlan_ < replanSeconds)
        return false;
    sincePlan_ = 0;
    return true;
}

Vector3 BotNavigator::Steer(const Vector3& pos) {
    // A loop, because one position can be within reach of several close corners at once.
    while (next_ < corners_.size() && FlatDistance(pos, corners_[next_]) < cornerReach)
        ++next_;
    return next_ < corners_.size() ? corners_[next_] : goal_;
}

std::optional<Vector3> BotNavigator::RandomReachable(const Vector3& from, float radius) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Engine::Vector2 d = Engine::Random::insideUnitCircle() * radius;
        Engine::NavMeshHit hit;
        if (!Engine::NavMesh::SamplePosition(from + Vector3(d.x, 0, d.y), hit, 4.0f))
            continue;
        Engine::NavMeshPath path;
        // Only a complete path will do: one that ends short of the point would make it a goal that
        // cannot be reached.
        if (Engine::NavMesh::CalculatePath(from, hit.position, path) &&
            path.status == Engine::NavMeshPathStatus::PathComplete)
            return hit.position;
    }
    return std::nullopt;
}

}  // namespace Content
