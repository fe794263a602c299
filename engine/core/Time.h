#pragma once
// Game clock. The runtime advances it once per frame; tests drive it by hand through
// Runtime::Tick. Inside FixedUpdate, deltaTime() reads the fixed step, as gameplay expects.

namespace Engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();  // game seconds since start (scaled)
    static float unscaledTime();
    static float fixedTime();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static long frameCount();
    static float maximumDeltaTime();
    static bool inFixedTimeStep();

    struct State;
    // The clock's state; for the runtime and the routine scheduler.
    static State& S();

private:
    friend class Runtime;
    friend class SceneManager;
    friend class RoutineScheduler;

public:
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        double levelLoadTime = 0;
        double realtime = 0;
        long frameCount = 0;
        long fixedStepCount = 0;  // fixed steps run since start, for frame statistics
        float maximumDeltaTime = 1.0f / 3.0f;
        bool inFixedStep = false;
        double accumulator = 0;
    };

private:
    static void Reset();
};

}  // namespace Engine
