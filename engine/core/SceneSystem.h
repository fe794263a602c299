#pragma once
// A per-scene or runtime-wide service stepped by the frame loop (physics world, navigation,
// animation, tweens, UI, renderer, audio). Lower order runs first within a phase.
namespace Engine {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual int Order() const { return 0; }
    // Start of the frame: poll input, route pointer events.
    virtual void EarlyFrame() {}
    // After FixedUpdate and the physics routines of one fixed step.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate: animation, tweens, layout, render, audio.
    virtual void LateFrame() {}
    // End of frame, after pending destroys.
    virtual void EndFrame() {}
};

}  // namespace Engine
