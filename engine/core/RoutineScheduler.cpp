/*
 * Drives coroutines by keeping one heap-allocated state for each and resuming it when its wait is
 * over. Starting a routine runs it at once up to its first wait; SetWait records what it waits
 * for, and the frame and physics passes test that with Ready. A parent awaiting a child is outside
 * these tests and goes on when the child finishes. Ended routines are only flagged, and Compact
 * frees their states after a pass, so pointers and indexes hold while routines run nested.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler::RoutineScheduler() : previous_(g_current) {
    // The newest scheduler becomes current and its destructor brings back the one before, so
    // nested schedulers have to end in reverse order of creation.
    g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
    if (g_current == this)
        g_current = previous_;
}

RoutineScheduler* RoutineScheduler::Current() {
    return g_current;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; it ends here, so a failing routine does not unwind into
        // the frame loop.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in routine");
    }
}

RoutineState* RoutineScheduler::Create(Component* owner, Routine::Handle h) {
    auto* s = new RoutineState();
    s->handle = h;
    s->owner = owner;
    s->id = RoutineId{nextId_++};
    // SetWait and StartChild reach the state through the promise, so this link must be set before
    // the first resume.
    h.promise().state = s;
    states_.push_back(s);
    return s;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    RoutineState* s = Create(owner, h);
    const RoutineId id = s->id;
    Resume(s);
    return id;
}

void RoutineScheduler::Resume(RoutineState* s) {
    if (s->finished)
        return;
    RoutineState* outer = running_;
    running_ = s;
    s->wait = WaitKind::None;
    s->executing = true;
    s->handle.resume();
    s->executing = false;
    running_ = outer;
    if (s->stopped || s->handle.done())
        Finish(s);
}

void RoutineScheduler::Finish(RoutineState* s) {
    if (s->finished)
        return;
    // Set before the frame is destroyed, so that calls back into Finish or Kill from destructors
    // of its locals return at once.
    s->finished = true;
    dirty_ = true;
    if (s->child) {
        RoutineState* c = s->child;
        s->child = nullptr;
        c->parent = nullptr;
        Kill(c);
    }
    if (s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
    RoutineState* parent = s->parent;
    s->parent = nullptr;
    if (parent && !parent->finished) {
        parent->child = nullptr;
        // A stopped parent ends here instead of going on, unless its code is running now: then the
        // Resume around it finishes it.
        if (parent->stopped) {
            if (!parent->executing)
                Finish(parent);
        } else {
            Resume(parent);
        }
    }
}

void RoutineScheduler::Kill(RoutineState* s) {
    if (s->finished)
        return;
    s->stopped = true;
    if (s->executing)
        return;  // cleaned up when it next suspends
    // Without this unlinking Finish would resume the parent; Stop decides that itself.
    if (s->parent) {
        s->parent->child = nullptr;
        s->parent = nullptr;
    }
    Finish(s);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (!id)
        return;
    for (RoutineState* s : states_)
        if (s->id == id && !s->finished) {
            // A stopped child lets its parent go on, as if it had ended.
            RoutineState* parent = s->parent;
            Kill(s);
            // When the child was running, Kill only flagged it and the link is still there, so
            // Finish resumes the parent later and this must not.
            if (parent && !parent->finished && !parent->stopped && parent->child == nullptr &&
                parent->wait == WaitKind::Child)
                Resume(parent);
            return;
        }
}

void RoutineScheduler::StopAll(Component* owner) {
    // Indexed with a fresh size, since destroying a frame runs destructors that may start routines
    // and grow the vector.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState* s = states_[i];
        if (s->owner == owner && !s->finished)
            Kill(s);
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const RoutineState* s : states_)
        if (s->id == id)
            return !s->finished && !s->stopped;
    return false;
}

bool RoutineScheduler::Ready(const RoutineState& s, bool physicsPass) const {
    if (s.finished || s.stopped)
        return false;
    const auto& t = Time::S();
    switch (s.wait) {
        case WaitKind::PhysicsStep:
            return physicsPass && s.physicsStep <= completedPhysicsPasses_;
        case WaitKind::Frame:
            // The frame test makes a wait set in frame 10 ready in frame 11 at the earliest, even
            // for zero seconds.
            return !physicsPass && t.frameCount > s.frame;
        case WaitKind::GameSeconds:
            return !physicsPass && t.frameCount > s.frame && t.time >= s.target;
        case WaitKind::RealSeconds:
            return !physicsPass && t.frameCount > s.frame && t.realtime >= s.target;
        case WaitKind::Until:
            return !physicsPass && t.frameCount > s.frame && s.until && s.until();
        case WaitKind::None:
        case WaitKind::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeFramePass() {
    // Routines started during the pass lie beyond n; they have already run to their first wait and
    // are looked at in the next pass.
    const std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = states_[i];
        if (Ready(*s, false))
            Resume(s);
    }
    Compact();
}

void RoutineScheduler::ResumePhysicsPass() {
    const std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = states_[i];
        if (Ready(*s, true))
            Resume(s);
    }
    ++completedPhysicsPasses_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_)
        return;
    dirty_ = false;
    auto it = std::remove_if(states_.begin(), states_.end(), [](RoutineState* s) {
        if (!s->finished)
            return false;
        // Deleted inside the predicate, which remove_if calls once per element; the leftover tail
        // is erased without being read.
        delete s;
        return true;
    });
    states_.erase(it, states_.end());
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const RoutineState* s : states_)
        if (!s->finished && !s->stopped)
            ++n;
    return n;
}

void RoutineScheduler::Clear() {
    // Bypasses Finish, so no parent is resumed while the states are torn down.
    for (RoutineState* s : states_) {
        if (s->handle)
            s->handle.destroy();
        delete s;
    }
    states_.clear();
}

namespace detail {

void SetWait(Routine::promise_type& p, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineState* s = p.state;
    if (!s)
        return;
    const auto& t = Time::S();
    s->wait = kind;
    s->frame = t.frameCount;
    switch (kind) {
        case WaitKind::GameSeconds:
            s->target = t.time + seconds;
            break;
        case WaitKind::RealSeconds:
            s->target = t.realtime + seconds;
            break;
        case WaitKind::Until:
            s->until = std::move(until);
            break;
        case WaitKind::PhysicsStep:
            s->physicsStep = g_current ? g_current->completedPhysicsPasses_ : 0;
            break;
        default:
            break;
    }
}

// Returns true when the parent must stay suspended and false when it goes straight on. The child
// runs before it is linked, so one that ends at once cannot make Finish resume a parent that is
// still executing.
bool StartChild(Routine::promise_type& parentPromise, Routine::Handle child) {
    RoutineState* ps = parentPromise.state;
    RoutineScheduler* sched = g_current;
    if (!child)
        return false;
    if (!ps || !sched) {
        child.destroy();
        return false;
    }
    RoutineState* cs = sched->Create(ps->owner, child);
    sched->Resume(cs);
    if (ps->stopped) {
        // Stopped while the child ran: suspend so the scheduler can clean both up.
        if (!cs->finished)
            sched->Kill(cs);
        return true;
    }
    if (cs->finished)
        return false;  // ended at once: the parent goes straight on
    cs->parent = ps;
    ps->child = cs;
    ps->wait = WaitKind::Child;
    return true;
}

}  // namespace detail
}  // namespace Engine
