#pragma once
// Runtime-wide system that evaluates every enabled Animator once per frame, after
// LateUpdate and before tweens, layout and rendering.
#include <vector>

#include "engine/core/SceneSystem.h"

namespace Engine {

class Animator;

class AnimationSystem : public SceneSystem {
public:
    ~AnimationSystem() override;
    int Order() const override { return -1000; }
    void LateFrame() override;

    // The system of the current runtime, created on first use.
    static AnimationSystem& Get();

    void Register(Animator* a);
    void Unregister(Animator* a);
    std::size_t count() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
    bool dirty_ = false;
};

}  // namespace Engine
