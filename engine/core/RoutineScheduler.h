#pragma once
// Runs the timed routines of all components. Routine frames are allocated when a routine
// starts; waiting and resuming allocate nothing.
#include <vector>

#include "engine/core/Coroutine.h"

namespace Engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Component* owner);
    bool IsRunning(RoutineId id) const;

    // After the frame's updates: frame, game-second, real-second and condition waits.
    void ResumeFramePass();
    // After each physics step's FixedUpdate: routines waiting for the physics step.
    void ResumePhysicsPass();

    std::size_t RunningCount() const;
    void Clear();

private:
    friend void detail::SetWait(Routine::promise_type&, WaitKind, double, std::function<bool()>);
    friend bool detail::StartChild(Routine::promise_type&, Routine::Handle);
    friend struct Routine::promise_type;

    RoutineState* Create(Component* owner, Routine::Handle h);
    void Resume(RoutineState* s);
    void Finish(RoutineState* s);
    void Kill(RoutineState* s);
    void Compact();
    bool Ready(const RoutineState& s, bool physicsPass) const;

    std::vector<RoutineState*> states_;
    RoutineState* running_ = nullptr;
    std::uint64_t nextId_ = 1;
    long completedPhysicsPasses_ = 0;
    bool dirty_ = false;
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace Engine
