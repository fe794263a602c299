/*
 * Connects a game object to its agent in a Detour crowd: settings and destinations go in, and
 * position, heading and path state come out. Enabling registers the agent with the scene's
 * navigation world, and most commands are refused until it has a crowd index on a mesh. Setters
 * store a value and, where the crowd needs it, push the whole parameter block again. AfterStep
 * copies the crowd's result to the transform and decides on arrival. Stopping and arriving both
 * work by pushing a maximum speed of zero, which keeps the path.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationWorld.h"

namespace Engine {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
// Upper bound of the corner buffers on the stack in remainingDistance; longer paths are finished
// there with a straight-line estimate.
constexpr int kMaxCorners = 32;

// Setters pass the current value as the fallback, so a negative, NaN or infinite argument leaves
// the setting as it was.
float NonNegative(float v, float fallback) {
    return std::isfinite(v) && v >= 0 ? v : fallback;
}
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    if (world_)
        world_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    if (!gameObject() || !gameObject()->scene())
        return;
    NavigationWorld::Of(*gameObject()->scene())->Register(this);
}

void NavMeshAgent::OnDisable() {
    if (world_)
        world_->Unregister(this);
}

void NavMeshAgent::OnDestroy() {
    if (world_)
        world_->Unregister(this);
}

// Common precondition of the commands. It warns once and then stays silent while warned_ is set,
// so a script calling every frame does not flood the log.
bool NavMeshAgent::Guard(const char* op) const {
    if (onMesh_ && world_ && crowdIndex_ >= 0)
        return true;
    if (!warned_) {
        warned_ = true;
        Log::Warning(std::string("NavMeshAgent '") + name() + "': " + op +
                     " ignored, the agent is not active on a navigation mesh");
    }
    return false;
}

// Stricter than Guard and silent: the crowd must also exist and must not hold the agent in the
// invalid state.
bool NavMeshAgent::isOnNavMesh() const {
    if (!onMesh_ || !world_ || crowdIndex_ < 0 || !world_->crowd_)
        return false;
    return world_->crowd_->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavMeshAgent::FillParams(dtCrowdAgentParams& p) const {
    p = dtCrowdAgentParams{};
    p.radius = radius_;
    p.height = height_;
    p.maxAcceleration = acceleration_;
    // Zero speed makes the agent brake within its acceleration while its corridor and target stay
    // in place, so resuming needs no new path request.
    p.maxSpeed = (stopped_ || braking_) ? 0.0f : speed_;
    // Both ranges scale with the radius, with a floor of 0.1 so that tiny agents still look ahead.
    // A radius of 0.5 gives 6 and 15; a radius of 0.01 gives 1.2 and 3.
    p.collisionQueryRange = std::max(radius_, 0.1f) * 12.0f;
    p.pathOptimizationRange = std::max(radius_, 0.1f) * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance_ != ObstacleAvoidanceType::None)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // The crowd numbers its avoidance presets from 0, so enum value 1 selects preset 0. None also
    // passes 0, but there the avoidance flag above is left off and the preset has no effect.
    p.obstacleAvoidanceType = static_cast<unsigned char>(
        avoidance_ == ObstacleAvoidanceType::None ? 0 : static_cast<int>(avoidance_) - 1);
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(this);
}

// Does nothing while the agent is outside a crowd; the changed fields simply keep their values.
void NavMeshAgent::PushParams() {
    if (!world_ || !world_->crowd_ || crowdIndex_ < 0)
        return;
    dtCrowdAgentParams p;
    FillParams(p);
    world_->crowd_->updateAgentParameters(crowdIndex_, &p);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!Guard("SetDestination"))
        return false;
    if (!IsFinite(target)) {
        Log::Warning("NavMeshAgent '" + name() +
                     "': SetDestination with a non-finite target ignored");
        return false;
    }
    // The search box grows with the agent but has a minimum size: radius 0.5 and height 2 give 2,
    // 4, 2, and a radius of 3 widens it to 6 sideways.
    const Vector3 ext(std::max(2.0f * radius_, 2.0f), std::max(height_, 4.0f),
                      std::max(2.0f * radius_, 2.0f));
    unsigned int ref = 0;
    Vector3 pos;
    if (!world_->FindNearest(target, ext, ref, pos))
        return false;
    dtCrowdAgent* ag = world_->crowd_->getEditableAgent(crowdIndex_);
    // Lifts the arrival brake before the new request, otherwise the maximum speed would stay zero
    // and the agent would not set off.
    braking_ = false;
    PushParams();
    // Recognises a repeated call for the same polygon and a point within about a millimetre, so
    // that setting the destination every frame does not restart the path search. It must be
    // computed before hasDestination_ is set below. A failed or missing target is requested again.
    const bool sameTarget = hasDestination_ && ag->targetRef == ref &&
                            dtVdistSqr(ag->targetPos, &pos.x) < 1e-6f &&
                            ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                            ag->targetState != DT_CROWDAGENT_TARGET_NONE;
    destination_ = pos;
    hasDestination_ = true;
    // Only the horizontal offset counts, so a target floating above the surface is still on the
    // mesh. A point 0.3 beyond the border counts as off it, which makes AfterStep accept a wider
    // arrival distance.
    destinationOffMesh_ = Magnitude(Vector3(pos.x - target.x, 0, pos.z - target.z)) > 0.05f;
    if (sameTarget)
        return true;
    return world_->crowd_->requestMoveTarget(crowdIndex_, ref, &pos.x);
}

bool NavMeshAgent::ResetPath() {
    if (!Guard("ResetPath"))
        return false;
    hasDestination_ = false;
    braking_ = false;
    PushParams();
    return world_->crowd_->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsFinite(position)) {
        Log::Warning("NavMeshAgent '" + name() + "': Warp to a non-finite position ignored");
        return false;
    }
    hasDestination_ = false;
    if (!world_) {
        // Called only for its warning; the transform is still moved, but the result is false
        // because there is no mesh to stand on.
        Guard("Warp");
        transform()->SetPosition(position);
        return false;
    }
    const bool keepUpdate = updatePosition_;
    updatePosition_ = true;  // a warp always moves the transform
    const bool placed = world_->Place(this, position);
    updatePosition_ = keepUpdate;
    if (!placed) {
        transform()->SetPosition(position);
        // Read after the write, so that the stored version includes this move.
        writtenVersion_ = transform()->version();
        writtenPosition_ = position;
    }
    return placed;
}

bool NavMeshAgent::SetIsStopped(bool stopped) {
    if (!Guard(stopped ? "Stop" : "Resume"))
        return false;
    // An unchanged value skips the push but still reports success.
    if (stopped_ != stopped) {
        stopped_ = stopped;
        PushParams();
    }
    return true;
}

void NavMeshAgent::SetSpeed(float v) {
    speed_ = NonNegative(v, speed_);
    PushParams();
}
void NavMeshAgent::SetAngularSpeed(float v) {
    // No push is needed, because AfterStep turns the transform itself with this value; the
    // stopping distance is likewise read there.
    angularSpeed_ = NonNegative(v, angularSpeed_);
}
void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = NonNegative(v, acceleration_);
    PushParams();
}
void NavMeshAgent::SetStoppingDistance(float v) {
    stoppingDistance_ = NonNegative(v, stoppingDistance_);
}
void NavMeshAgent::SetRadius(float v) {
    // Zero passes NonNegative and is then raised to 0.01, while a negative value keeps the current
    // radius.
    radius_ = std::max(0.01f, NonNegative(v, radius_));
    PushParams();
}
void NavMeshAgent::SetHeight(float v) {
    height_ = std::max(0.01f, NonNegative(v, height_));
    PushParams();
}
void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType t) {
    avoidance_ = t;
    PushParams();
}

void NavMeshAgent::SetUpdatePosition(bool v) {
    if (v == updatePosition_)
        return;
    updatePosition_ = v;
    // The transform may have been moved by physics meanwhile; continue from where it is.
    if (v && world_ && crowdIndex_ >= 0) {
        const bool keep = hasDestination_;
        world_->Place(this, transform()->position());
        hasDestination_ = keep && hasDestination_;
    }
}

Vector3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh())
        return Vector3(0);
    const float* v = world_->crowd_->getAgent(crowdIndex_)->vel;
    return {v[0], v[1], v[2]};
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (!Guard("SetVelocity") || !IsFinite(v))
        return;
    // Overwrites the crowd's current velocity, from which its next step accelerates towards the
    // desired one.
    dtVcopy(world_->crowd_->getEditableAgent(crowdIndex_)->vel, &v.x);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (!isOnNavMesh())
        return Vector3(0);
    // This is the velocity the path asks for, before avoidance of other agents alters it.
    const float* v = world_->crowd_->getAgent(crowdIndex_)->dvel;
    return {v[0], v[1], v[2]};
}

// With position updates off, this is where the crowd has the agent while the transform stays
// behind; off the mesh it falls back to the transform.
Vector3 NavMeshAgent::nextPosition() const {
    if (!isOnNavMesh())
        return transform()->position();
    const float* p = world_->crowd_->getAgent(crowdIndex_)->npos;
    return {p[0], p[1], p[2]};
}

bool NavMeshAgent::hasPath() const {
    return isOnNavMesh() && hasDestination_ &&
           world_->crowd_->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Covers the states between request and answer. hasPath is false during them, and
// remainingDistance is infinite rather than zero, so a waiting agent does not look as if it had
// arrived.
bool NavMeshAgent::pathPending() const {
    if (!isOnNavMesh() || !hasDestination_)
        return false;
    const unsigned char s = world_->crowd_->getAgent(crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    if (!Guard("remainingDistance"))
        return kInf;
    if (!hasDestination_)
        return 0.0f;
    // The editable agent is needed because findCorners is not a const method of the corridor.
    dtCrowdAgent* ag = world_->crowd_->getEditableAgent(crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return ag->targetState == DT_CROWDAGENT_TARGET_NONE ? 0.0f : kInf;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int n = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, world_->query_.get(),
                                           world_->filter_.get());
    // Adds up the legs from the agent through each corner: legs of 3 and 4 give 7, even if the
    // target is only 5 away in a straight line.
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &verts[3 * i]);
        prev = &verts[3 * i];
    }
    // More corners than fetched: the rest is at least the straight line to the target.
    if (n == kMaxCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(prev, ag->corridor.getTarget());
    return d;
}

// Cheaper than comparing remainingDistance: a path is never shorter than the straight line to its
// end, so a long enough line settles the question without a corner search. For a distance of 10
// the line must exceed 10.011; at 10.005 the corners are summed.
bool NavMeshAgent::RemainingDistanceAtLeast(float distance) const {
    if (onMesh_ && crowdIndex_ >= 0 && world_ && world_->crowd_ && hasDestination_) {
        const dtCrowdAgent* ag = world_->crowd_->getAgent(crowdIndex_);
        // A margin over float rounding: near the bound the corners decide.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            dtVdist(ag->npos, ag->corridor.getTarget()) > distance * 1.001f + 0.001f)
            return true;
    }
    return remainingDistance() >= distance;
}

void NavMeshAgent::AfterStep(float dt) {
    if (crowdIndex_ < 0 || !world_ || !world_->crowd_)
        return;
    const dtCrowdAgent* ag = world_->crowd_->getAgent(crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID)
        return;
    if (updatePosition_) {
        transform()->SetPosition(Vector3(ag->npos[0], ag->npos[1], ag->npos[2]));
        const Vector3 v(ag->vel[0], 0, ag->vel[2]);
        // Below a speed of about 0.01 the direction is mostly noise, so the agent keeps its
        // heading.
        if (updateRotation_ && SqrMagnitude(v) > 1e-4f) {
            const Vector3 f = transform()->forward();
            const float cur = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
            const float want = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
            // Wraps the difference to the shorter way round. From 170 to -170 degrees the raw
            // difference is -340, which becomes +20; at 120 degrees per second and a dt of 0.05
            // the agent then turns 6, to 176.
            float delta = std::remainder(want - cur, 360.0f);
            const float maxStep = angularSpeed_ * dt;
            delta = Mathf::Clamp(delta, -maxStep, maxStep);
            transform()->SetRotation(Euler(0, cur + delta, 0));
        }
        writtenVersion_ = transform()->version();
        writtenPosition_ = transform()->position();
    }
    // Arrival: within stopping distance of the destination, or, when the destination lies
    // off the mesh or out of reach (its path ends on the mesh border, which the crowd keeps
    // the agent a radius away from), within the radius of the path's end. The agent brakes
    // and holds; the path is kept.
    if (!hasDestination_ || braking_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
        ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        return;
    float arrive = stoppingDistance_;
    // The corridor ending on a polygon other than the target's means that the path is only
    // partial.
    if (destinationOffMesh_ || ag->corridor.getLastPoly() != ag->targetRef)
        arrive = std::max(arrive, radius_);
    // With a zero stopping distance and a reachable destination there is no arrival brake, and the
    // crowd alone brings the agent to the path's end.
    if (!(arrive > 0))
        return;
    // The crowd's few cached corners suffice here, because the check above made sure that the last
    // of them is the path's end.
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        d += dtVdist(prev, &ag->cornerVerts[3 * i]);
        prev = &ag->cornerVerts[3 * i];
    }
    if (d <= arrive) {
        // Later steps return early while this is set; SetDestination and ResetPath clear it.
        braking_ = true;
        PushParams();
    }
}

}  // namespace Engine
