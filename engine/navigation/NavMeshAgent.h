#pragma once
// A path-following agent on the navigation mesh of its scene. It joins the scene's crowd
// when enabled (placed on the mesh at its transform's position) and leaves it when disabled.
// While on the mesh the crowd moves it with avoidance of the other agents, and it writes
// its position (and, turning at angularSpeed, its heading) into the transform. Moving the
// transform from outside places the agent anew there, keeping its destination.
//
// Operations that need the mesh (SetDestination, ResetPath, stop/resume, Warp onto the mesh)
// are harmless on an agent that is off the mesh or disabled: they log once and return false.
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

struct dtCrowdAgentParams;

namespace Engine {

class NavigationWorld;

enum class ObstacleAvoidanceType { None = 0, LowQuality, MedQuality, GoodQuality, HighQuality };

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Sends the agent to the mesh point nearest `target`; false when the agent is off the
    // mesh or no mesh point is near the target.
    bool SetDestination(const Vector3& target);
    bool ResetPath();
    // Moves the agent to the mesh point nearest `position`; false (agent off the mesh, the
    // transform still moved) when none is near.
    bool Warp(const Vector3& position);

    bool isStopped() const { return stopped_; }
    bool SetIsStopped(bool stopped);

    float speed() const { return speed_; }
    void SetSpeed(float v);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float v);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v);
    float radius() const { return radius_; }
    void SetRadius(float v);
    float height() const { return height_; }
    void SetHeight(float v);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType t);
    // Whether the agent writes its position / heading into the transform. Turning position
    // updates back on places the agent where the transform is.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool v);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool v) { updateRotation_ = v; }

    // Current velocity (zero off the mesh). Setting it gives the agent that velocity now;
    // the crowd steers back to the path from there.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 desiredVelocity() const;
    // The agent's simulated position (equals the transform's unless updatePosition is off).
    Vector3 nextPosition() const;

    Vector3 destination() const { return destination_; }
    bool hasPath() const;
    bool pathPending() const;
    // Distance left along the current path; 0 with no path; infinity while the path is
    // still being computed or none could be found.
    float remainingDistance() const;
    // remainingDistance() >= distance, without the corner search when the straight line to
    // the end of the path already reaches that far (a path is never shorter).
    bool RemainingDistanceAtLeast(float distance) const;
    bool isOnNavMesh() const;

private:
    friend class NavigationWorld;

    bool Guard(const char* op) const;
    void FillParams(dtCrowdAgentParams& p) const;
    void PushParams();
    void AfterStep(float dt);

    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool onMesh_ = false;
    mutable bool warned_ = false;
    unsigned long writtenVersion_ = 0;
    Vector3 writtenPosition_{0, 0, 0};

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::MedQuality;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;
    bool braking_ = false;  // within stoppingDistance of the destination
    bool hasDestination_ = false;
    bool destinationOffMesh_ = false;  // the requested point was snapped onto the mesh
    Vector3 destination_{0, 0, 0};
};

}  // namespace Engine
