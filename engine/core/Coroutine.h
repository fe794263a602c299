#pragma once
// Timed routines as C++20 coroutines. A routine belongs to a component; it stops when the
// component is disabled or destroyed. Waits: NextFrame, WaitSeconds (game time, stands still
// at time scale 0), WaitRealSeconds, NextPhysicsStep, WaitUntil(pred), or another Routine.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine::co
#else
#include <experimental/coroutine>
namespace Engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::co
#endif

#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Component;
class RoutineScheduler;

enum class WaitKind : std::uint8_t {
    None,
    Frame,
    GameSeconds,
    RealSeconds,
    PhysicsStep,
    Until,
    Child
};

struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_)
            h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a child of the awaiting one and resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        template <class P>
        bool await_suspend(co::coroutine_handle<P> parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle h_;
};

// Identifies a started routine so it can be stopped; 0 means none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineId id;
    WaitKind wait = WaitKind::None;
    double target = 0;  // game or real time to resume at
    long frame = 0;     // frame the wait began in (NextFrame resumes in a later frame)
    long physicsStep = 0;
    std::function<bool()> until;
    RoutineState* parent = nullptr;  // waiting on this one
    RoutineState* child = nullptr;   // this one waits on child
    bool finished = false;
    bool stopped = false;
    bool executing = false;
};

namespace detail {
// Sets the wait of the routine whose promise is p; defined in Coroutine.cpp.
void SetWait(Routine::promise_type& p, WaitKind kind, double seconds,
             std::function<bool()> until = {});
bool StartChild(Routine::promise_type& parent, Routine::Handle child);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::Frame, 0);
    }
    void await_resume() const noexcept {}
};
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::PhysicsStep, 0);
    }
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::GameSeconds, seconds);
    }
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred && pred(); }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h.promise(), WaitKind::Until, 0, std::move(pred));
    }
    void await_resume() const noexcept {}
};

template <class P>
bool Routine::ChildAwaiter::await_suspend(co::coroutine_handle<P> parent) {
    return detail::StartChild(parent.promise(), child);
}

}  // namespace Engine
