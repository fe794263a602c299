/*
 * Advances each running animation once per frame: a clock step becomes a fraction of the current
 * play, the easing curve bends it, and the tween's apply callback writes the result. The helpers
 * at the bottom build tweens from a pair of callbacks, one capturing the start value and one
 * blending from it, and hand them to the system found on the current Runtime. New tweens wait in a
 * second list while the main one is being stepped, so callbacks can start or kill tweens freely.
 * Targets are held by weak references and looked up again at each use.
 */
#include "engine/ui/Tween.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

float EaseValue(Ease e, float t) {
    constexpr float pi = Mathf::PI;
    t = Mathf::Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first, and both give 0.5 at the middle. For t = 0.75:
            // -1.5 + 2 = 0.5, squared and halved is 0.125, so the result is 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InExpo:
            // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to
            // exactly 0; OutExpo pins its end likewise.
            return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            // Dips below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088. OutBack is
            // the mirror image and reaches about 1.088 there.
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
        case Ease::InOutBack: {
            const float c2 = 1.70158f * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        }
        case Ease::InElastic: {
            // The sine term does not vanish at both ends of the curve, so 0 and 1 are returned
            // directly.
            if (t == 0 || t == 1)
                return t;
            const float c4 = 2 * pi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1)
                return t;
            const float c4 = 2 * pi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::OutBounce: {
            const float n1 = 7.5625f, d1 = 2.75f;
            // Four parabolas that meet at 1, each later one shallower. t is shifted to the arc's
            // centre first: t = 0.5 falls in the second arc, becomes about -0.045, and gives
            // 0.0156 + 0.75 = 0.7656.
            if (t < 1 / d1)
                return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

// hasTarget_ remembers whether a target was given at all, because a null target_ later could mean
// either "none" or "destroyed". A negative, infinite or NaN duration becomes 0, which finishes a
// play on its first step.
Tween::Tween(Object* target, float duration, std::function<void()> begin,
             std::function<void(float)> apply)
    : target_(target),
      hasTarget_(target != nullptr),
      duration_(std::isfinite(duration) && duration > 0 ? duration : 0.0f),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {}

Tween& Tween::SetLoops(int plays, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1, so at least one play
    // runs.
    plays_ = plays < 0 ? -1 : std::max(1, plays);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}

// Does nothing on a finished tween. With complete set but the target already destroyed, it only
// stops, without the completion callback.
void Tween::Kill(bool complete) {
    if (done_)
        return;
    if (complete && (!hasTarget_ || target_)) {
        // A tween killed during its delay has not read its start value yet, and apply_ may need
        // it.
        if (!started_ && begin_)
            begin_();
        started_ = true;
        // An even number of PingPong plays ends back at the start: 2 plays finish at fraction 0, 3
        // plays at 1. An endless tween ends at 1.
        const bool backwards = loopType_ == LoopType::PingPong && plays_ > 0 && plays_ % 2 == 0;
        if (apply_)
            apply_(backwards ? 0.0f : 1.0f);
        Finish();
        return;
    }
    done_ = true;
}

void Tween::Finish() {
    // The flags are set before the callback, so calling Kill from inside it returns at once.
    // Moving the function to a local lets the callback install a new one without destroying itself
    // while running.
    done_ = true;
    completed_ = true;
    if (onComplete_) {
        auto fn = std::move(onComplete_);
        fn();
    }
}

bool Tween::Step(float gameDt, float realDt) {
    if (done_)
        return false;
    if (hasTarget_ && !target_) {  // target destroyed: stop quietly
        done_ = true;
        return false;
    }
    float dt = realTime_ ? realDt : gameDt;
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    // The delay takes only its share of the step and the rest goes to the first play: 0.25 s of
    // delay and a 0.4 s step leave 0.15 s of animation.
    if (delay_ > 0) {
        const float used = std::min(delay_, dt);
        delay_ -= used;
        dt -= used;
        if (delay_ > 0)
            return true;
    }
    if (!started_) {
        started_ = true;
        if (begin_)
            begin_();
    }
    elapsed_ += dt;
    // A long step can cover several plays. With duration 0.5, three plays and a step of 1.2, two
    // plays are used up and the third stands at 0.2 / 0.5 = 0.4; the end values of the skipped
    // plays are not applied.
    while (true) {
        const bool backwards = loopType_ == LoopType::PingPong && loopsDone_ % 2 == 1;
        if (elapsed_ < duration_) {
            const float f = EaseValue(ease_, elapsed_ / duration_);
            // A backward pass mirrors the time before easing, so it retraces the forward curve. A
            // quarter into it, OutQuad is read at 0.75 and gives 0.9375.
            if (apply_)
                apply_(backwards ? EaseValue(ease_, 1.0f - elapsed_ / duration_) : f);
            return true;
        }
        // One play finished.
        elapsed_ -= duration_;
        ++loopsDone_;
        if (plays_ > 0 && loopsDone_ >= plays_) {
            if (apply_)
                apply_(backwards ? 0.0f : 1.0f);
            Finish();
            return false;
        }
        // Without this exit the loop would never end, since subtracting a zero duration leaves
        // elapsed_ unchanged.
        if (duration_ <= 0) {  // endless zero-length tween: one play per frame
            if (apply_)
                apply_(backwards ? 0.0f : 1.0f);
            elapsed_ = 0;
            return true;
        }
        if (hasTarget_ && !target_) {
            done_ = true;
            return false;
        }
    }
}

// While LateFrame walks tweens_, additions go to incoming_, so the list being walked never grows.
// A null tween is ignored.
void TweenSystem::Add(TweenPtr t) {
    if (!t)
        return;
    (stepping_ ? incoming_ : tweens_).push_back(std::move(t));
}

void TweenSystem::LateFrame() {
    const float game = Time::deltaTime(), real = Time::unscaledDeltaTime();
    stepping_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr t = tweens_[i];  // a callback may kill others, never resizes tweens_
        t->Step(game, real);
    }
    stepping_ = false;
    // Finished tweens are erased only after the loop, so its indices stay right. Waiting ones that
    // were killed before their first step are dropped as well.
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive(); });
    for (auto& t : incoming_)
        if (t->IsActive())
            tweens_.push_back(std::move(t));
    incoming_.clear();
}

void TweenSystem::KillAll(const Object* target, bool complete) {
    // Walks by index and holds a copy of the pointer, because a completion callback may add a
    // tween and reallocate the list.
    for (auto* list : {&tweens_, &incoming_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            TweenPtr t = (*list)[i];
            if (t->IsActive() && t->target_.raw() == target)
                t->Kill(complete);
        }
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    for (auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            n += t->IsActive();
    return n;
}

TweenSystem* TweenSystem::Get() {
    if (!Runtime::HasCurrent())
        return nullptr;
    return Runtime::Current().GetSystem<TweenSystem>();
}

// Adds the system on first use. Unlike Get it does not test for a current Runtime, so callers must
// have one.
TweenSystem& TweenSystem::Ensure() {
    return *Runtime::Current().GetOrAddSystem<TweenSystem>();
}

namespace Tweens {

// Stepping happens in LateFrame, so options chained onto the returned tween are in place before
// its first step.
TweenPtr Start(TweenPtr t) {
    TweenSystem::Ensure().Add(t);
    return t;
}

namespace {
// A tween of a value read from and written to a target through two functions.
template <class T, class V>
TweenPtr Between(T* target, float duration, V to, std::function<V(T&)> get,
                 std::function<void(T&, V)> set) {
    // Both callbacks share this value: the first fills it when the tween starts, the second blends
    // from it. From 1 to 3 at fraction 0.5 gives 2, and overshooting curves pass beyond 3.
    auto from = std::make_shared<V>(to);
    Ref<T> ref(target);
    return Start(std::make_shared<Tween>(
        target, duration,
        [ref, from, get] {
            if (T* t = ref.get())
                *from = get(*t);
        },
        [ref, from, to, set](float f) {
            if (T* t = ref.get())
                set(*t, *from + (to - *from) * f);
        }));
}

Color Lerp(const Color& a, const Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
            a.a + (b.a - a.a) * f};
}
}  // namespace

TweenPtr Scale(Transform* target, Vector3 to, float duration) {
    return Between<Transform, Vector3>(
        target, duration, to, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

TweenPtr ScaleX(Transform* target, float to, float duration) {
    return Between<Transform, float>(
        target, duration, to, [](Transform& t) { return t.localScale().x; },
        [](Transform& t, float v) {
            // The scale is read afresh on every step and one axis replaced, so a ScaleY tween on
            // the same transform can run alongside.
            Vector3 s = t.localScale();
            s.x = v;
            t.SetLocalScale(s);
        });
}

TweenPtr ScaleY(Transform* target, float to, float duration) {
    return Between<Transform, float>(
        target, duration, to, [](Transform& t) { return t.localScale().y; },
        [](Transform& t, float v) {
            Vector3 s = t.localScale();
            s.y = v;
            t.SetLocalScale(s);
        });
}

TweenPtr MoveLocal(Transform* target, Vector3 to, float duration) {
    return Between<Transform, Vector3>(
        target, duration, to, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

TweenPtr Move(RectTransform* target, Vector2 to, float duration) {
    return Between<RectTransform, Vector2>(
        target, duration, to, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vector2 v) { r.anchoredPosition = v; });
}

// Writes all four channels, alpha included, so it competes with an Alpha tween on the same
// graphic.
TweenPtr ColorTo(Graphic* target, Color to, float duration) {
    auto from = std::make_shared<Color>(to);
    Ref<Graphic> ref(target);
    return Start(std::make_shared<Tween>(
        target, duration,
        [ref, from] {
            if (Graphic* g = ref.get())
                *from = g->color;
        },
        [ref, from, to](float f) {
            if (Graphic* g = ref.get())
                g->color = Lerp(*from, to, f);
        }));
}

TweenPtr Alpha(Graphic* target, float to, float duration) {
    return Between<Graphic, float>(
        target, duration, to, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float v) { g.color.a = v; });
}

// Needs no begin callback because the start value is given.
TweenPtr Value(Object* owner, float from, float to, float duration, std::function<void(float)> fn) {
    return Start(
        std::make_shared<Tween>(owner, duration, nullptr, [from, to, fn = std::move(fn)](float f) {
            if (fn)
                fn(from + (to - from) * f);
        }));
}

// Uses Get, so killing tweens does not create a system that has none.
void KillAll(const Object* target, bool complete) {
    if (TweenSystem* s = TweenSystem::Get())
        s->KillAll(target, complete);
}

}  // namespace Tweens

}  // namespace Engine::UI
