/*
 * Checks how routines, written as C++ coroutines, start, wait, resume and stop. Host offers small
 * routines that append to its log when they get past a wait, so the order and number of entries
 * show when each one was resumed. The tests start them through the owning component, then move
 * time with Tick or RunFor, or change the time scale or the owner's state. Where a routine should
 * be gone, the runtime's count of running routines confirms it.
 */
#include <string>
#include <vector>

#include "support/TestRuntime.h"

using namespace Engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> log;

    Routine GameWait(float s) {
        log.push_back("begin");
        co_await WaitSeconds(s);
        log.push_back("game");
    }
    Routine RealWait(float s) {
        co_await WaitRealSeconds(s);
        log.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame" + std::to_string(Time::frameCount()));
        }
    }
    // Logs a different text depending on whether it was resumed within a fixed step, so the test
    // can tell the two apart.
    Routine Physics() {
        co_await NextPhysicsStep();
        log.push_back(Time::inFixedTimeStep() ? "physics-in-step" : "physics");
    }
    // Takes a pointer so that later changes are seen. The flag must outlive the routine, which
    // reads it at each check.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    Routine Child() {
        co_await WaitSeconds(0.5f);
        log.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    // The co_return is what makes this a coroutine; an empty body would return no Routine at all.
    Routine ImmediateChild() { co_return; }
    Routine ParentOfImmediate() {
        co_await ImmediateChild();
        log.push_back("after-immediate");
    }
    // Has no end of its own, so it runs until something stops it.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

class RoutineTest : public TestSupport::RuntimeTest {
protected:
    Host* host = nullptr;
    // The base set-up comes first because creating the host needs a running runtime.
    void SetUp() override {
        RuntimeTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWait) {
    host->StartCoroutine(host->GameWait(1));
    EXPECT_EQ(host->log, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroWhileRealSecondsGoOn) {
    host->StartCoroutine(host->GameWait(1.0f));
    host->StartCoroutine(host->RealWait(1.0f));
    Time::SetTimeScale(0);
    // Two real seconds pass and no game time, so only the real wait of one second ends.
    RunFor(2.0f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    // The game wait still needs its full second: 0.9 s is too short, and 0.2 s more makes 1.1 s.
    RunFor(0.9f);
    EXPECT_EQ(host->log.size(), 2u);
    RunFor(0.2f);
    EXPECT_EQ(host->log.back(), "game");
}

TEST_F(RoutineTest, NextFrameResumesOnceInEachLaterFrame) {
    Tick();  // frame 1
    host->StartCoroutine(host->Frames(2));
    EXPECT_TRUE(host->log.empty());
    Tick();
    Tick();
    Tick();
    // Started in frame 1, it resumes in frames 2 and 3. The third Tick shows that nothing follows
    // once the loop is done.
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame2", "frame3"}));
}

TEST_F(RoutineTest, PhysicsWaitResumesInsideTheNextStepAndNotAtTimeScaleZero) {
    host->StartCoroutine(host->Physics());
    Time::SetTimeScale(0);
    Tick(10);
    EXPECT_TRUE(host->log.empty());
    Time::SetTimeScale(1);
    // One frame of 0.02 s is as long as one fixed step, so a single step runs and resumes the
    // wait.
    Tick(1, 0.02f);
    EXPECT_EQ(host->log, std::vector<std::string>{"physics-in-step"});
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool flag = false;
    host->StartCoroutine(host->Until(&flag));
    Tick(3);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    Tick();
    EXPECT_EQ(host->log, std::vector<std::string>{"until"});
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    host->StartCoroutine(host->Parent());
    host->StartCoroutine(host->ParentOfImmediate());
    // Checked before any Tick: a child that ends without waiting does not hold up its parent,
    // which goes on within StartCoroutine. The other child still waits for its 0.5 s.
    EXPECT_EQ(host->log, std::vector<std::string>{"after-immediate"});
    RunFor(0.6f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"after-immediate", "child", "parent"}));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->Parent());
    Tick(2);
    // Both entries are ticks from Forever, one for each frame; the child of Parent is still
    // waiting.
    EXPECT_EQ(host->log.size(), 2u);
    host->SetEnabled(false);
    host->SetEnabled(true);  // re-enabling does not bring them back
    Tick(60);
    EXPECT_EQ(host->log.size(), 2u);
    // A count of zero means that the child awaited by Parent is gone as well, not just the two
    // routines started here.
    EXPECT_EQ(runtime->routines().RunningCount(), 0u);

    host->StartCoroutine(host->Forever());
    host->gameObject()->SetActive(false);
    EXPECT_EQ(runtime->routines().RunningCount(), 0u);
    host->gameObject()->SetActive(true);
    host->StartCoroutine(host->Forever());
    Object::Destroy(host->gameObject());
    // The count is read after a frame, so the destruction has had time to be carried out.
    Tick();
    EXPECT_EQ(runtime->routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutine) {
    RoutineId a = host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->GameWait(0.1f));
    // Stopped before its first resumption, so no "tick" is ever logged, while the other routine of
    // the same owner runs to its end.
    host->StopCoroutine(a);
    EXPECT_FALSE(runtime->routines().IsRunning(a));
    RunFor(0.2f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "game"}));
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    LogCapture logs;
    RoutineId id = host->StartCoroutine(host->Forever());
    // A refused start returns an id that tests as false.
    EXPECT_FALSE(id);
    EXPECT_TRUE(logs.Contains("inactive"));
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnerEndsCleanly) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            // C++ does not allow a coroutine to be destroyed while it is running, so the routine's
            // frame has to last until it suspends again.
            gameObject()->SetActive(false);  // stops this very routine
            ++after;                         // runs to the next suspension point only
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Tick(5);
    // Only the first increment ran. The second wait is never resumed, although five frames pass.
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(runtime->routines().RunningCount(), 0u);
}

}  // namespace
