#pragma once
// Tweens: values animated over time with an easing curve, stepped once per frame after
// LateUpdate (before the UI is laid out and drawn).
//
//   UI::Tweens::ScaleX(star, 1.1f, 1.0f)->SetEase(Ease::OutElastic).SetLoops(3)
//       .OnComplete([=] { UI::Tweens::ScaleX(star, 1.0f, 1.0f); });
//
// The start value is taken when the tween starts (after its delay). A tween runs on game
// time (stops while the time scale is 0) unless SetRealTime() is set. SetLoops(n) plays it
// n times in all (-1: for ever); Restart jumps back to the start value for each play,
// PingPong plays every second pass backwards. OnComplete runs once, after the last play.
// Tweens whose target is destroyed stop without completing. A tween made while tweens are
// being stepped (for example in a completion callback) starts with the next frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"

namespace Engine {
class Transform;
}

namespace Engine::UI {

class Graphic;
class RectTransform;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    OutBounce,
};
// The eased fraction of t (0..1); overshooting curves go beyond 0..1 in between.
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, PingPong };

class Tween {
public:
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& SetLoops(int plays, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetRealTime(bool real = true) {
        realTime_ = real;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }

    // Stops it; with `complete` it jumps to the end value and runs the completion first.
    void Kill(bool complete = false);
    bool IsActive() const { return !done_; }
    bool IsComplete() const { return completed_; }
    float Duration() const { return duration_; }
    int CompletedLoops() const { return loopsDone_; }
    const Object* Target() const { return target_.get(); }

    // For custom tweens: `begin` captures the start value, `apply` sets the value for an
    // eased fraction. Use Tweens::Start to run it.
    Tween(Object* target, float duration, std::function<void()> begin,
          std::function<void(float)> apply);

private:
    friend class TweenSystem;
    // Advances by dt seconds (game or real, chosen by the system); false when finished.
    bool Step(float gameDt, float realDt);
    void Finish();

    Ref<Object> target_;
    bool hasTarget_ = false;
    float duration_ = 0;
    float delay_ = 0;
    float elapsed_ = 0;  // within the current play
    int plays_ = 1;      // -1: endless
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Linear;
    bool realTime_ = false;
    bool started_ = false;
    bool done_ = false;
    bool completed_ = false;
    std::function<void()> begin_;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

class TweenSystem final : public SceneSystem {
public:
    static constexpr int kOrder = -950;  // after input, before the UI
    int Order() const override { return kOrder; }
    void LateFrame() override;

    void Add(TweenPtr t);
    void KillAll(const Object* target, bool complete = false);
    std::size_t ActiveCount() const;

    static TweenSystem* Get();
    static TweenSystem& Ensure();

private:
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> incoming_;
    bool stepping_ = false;
};

namespace Tweens {
TweenPtr Start(TweenPtr t);
TweenPtr Scale(Transform* target, Vector3 to, float duration);
TweenPtr ScaleX(Transform* target, float to, float duration);
TweenPtr ScaleY(Transform* target, float to, float duration);
TweenPtr MoveLocal(Transform* target, Vector3 to, float duration);
// Moves a UI element's anchored position.
TweenPtr Move(RectTransform* target, Vector2 to, float duration);
TweenPtr ColorTo(Graphic* target, Color to, float duration);
TweenPtr Alpha(Graphic* target, float to, float duration);
// A float from `from` to `to`, handed to `fn`; owner (may be null) ends it when destroyed.
TweenPtr Value(Object* owner, float from, float to, float duration, std::function<void(float)> fn);
void KillAll(const Object* target, bool complete = false);
}  // namespace Tweens

}  // namespace Engine::UI
