/*
 * Runs a controller's state machine on one object and writes the blended pose into its transforms.
 * AnimationSystem calls Evaluate, which binds the clips if needed, enters the default state,
 * advances time, applies root motion, finishes or starts a transition, runs the update hooks and
 * writes the pose last. current_ is the playing state and next_ the one being blended in; a
 * negative state index means none. Parameter changes wait for the next Evaluate, but Play and
 * CrossFade switch states at once, so enter and exit hooks can also run outside it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/ViewRegistry.h"

namespace Engine {
namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
    if (system_)
        system_->Unregister(this);
}

// Clearing bound_ makes the next Evaluate, Play or CrossFade rebuild the channels. The behaviours
// must be cleared too: Rebind recreates them only when their count differs from the number of
// states, so those of an old controller with equally many states would stay.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    if (controller_)
        controller_->Validate();
    ResetParameters();
    bound_ = false;
    behaviours_.clear();
    ResetState();
}

void Animator::OnEnable() {
    // After a disable, parameters return to their defaults and the next Evaluate enters the
    // default state again. The state that was playing gets no exit hook.
    if (wasDisabled_ && !keepStateOnDisable) {
        ResetParameters();
        ResetState();
    }
    wasDisabled_ = false;
    if (Runtime::HasCurrent())
        AnimationSystem::Get().Register(this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    if (system_)
        system_->Unregister(this);
}

// --- parameters -----------------------------------------------------------------------

Animator::Param* Animator::FindParam(int hash) {
    for (auto& p : params_)
        if (p.hash == hash)
            return &p;
    return nullptr;
}

const Animator::Param* Animator::FindParam(int hash) const {
    for (const auto& p : params_)
        if (p.hash == hash)
            return &p;
    return nullptr;
}

// Warns once per id, so a bad call made each frame doesn't flood the log. Parameter ids, state
// name hashes and path hashes share the list, and a second, different problem with the same id
// stays silent.
void Animator::WarnOnce(int hash, const std::string& msg) const {
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end())
        return;
    warned_.push_back(hash);
    Log::Warning("Animator on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "': " + msg);
}

// Shared gate of the setters: an unknown id or a wrong type is logged and yields null, which
// leaves the parameter as it was. The getters don't come through here and fall back silently.
Animator::Param* Animator::ParamFor(int hash, AnimatorParameterType wanted, const char* op) {
    Param* p = FindParam(hash);
    if (!p) {
        WarnOnce(hash, std::string(op) + ": no parameter with id " + std::to_string(hash));
        return nullptr;
    }
    if (p->type != wanted) {
        WarnOnce(hash, std::string(op) + ": parameter " + std::to_string(hash) + " is a " +
                           TypeName(p->type));
        return nullptr;
    }
    return p;
}

void Animator::ResetParameters() {
    params_.clear();
    if (!controller_)
        return;
    for (const auto& def : controller_->parameters()) {
        Param p{def.hash, def.type};
        p.f = def.defaultFloat;
        p.i = def.defaultInt;
        // A trigger starts unset even if its definition has defaultBool set.
        p.b = def.type == AnimatorParameterType::Bool && def.defaultBool;
        params_.push_back(p);
    }
}

void Animator::SetFloat(int id, float value) {
    // Keeps the previous value, because a NaN or infinity would spread through state speeds into
    // state times and poses.
    if (!std::isfinite(value)) {
        WarnOnce(id, "SetFloat: ignored a non-finite value");
        return;
    }
    if (Param* p = ParamFor(id, AnimatorParameterType::Float, "SetFloat"))
        p->f = value;
}

float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id);
    if (!p)
        return 0;
    if (p->type == AnimatorParameterType::Int)
        return static_cast<float>(p->i);
    return p->f;
}

void Animator::SetInteger(int id, int value) {
    if (Param* p = ParamFor(id, AnimatorParameterType::Int, "SetInteger"))
        p->i = value;
}

int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id);
    if (!p)
        return 0;
    // The cast drops the fraction, so 2.9 reads as 2 and -2.9 as -2.
    if (p->type == AnimatorParameterType::Float)
        return static_cast<int>(p->f);
    return p->i;
}

void Animator::SetBool(int id, bool value) {
    if (Param* p = ParamFor(id, AnimatorParameterType::Bool, "SetBool"))
        p->b = value;
}

bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id);
    return p &&
           (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
           p->b;
}

void Animator::SetTrigger(int id) {
    if (Param* p = ParamFor(id, AnimatorParameterType::Trigger, "SetTrigger"))
        p->b = true;
}

void Animator::ResetTrigger(int id) {
    if (Param* p = ParamFor(id, AnimatorParameterType::Trigger, "ResetTrigger"))
        p->b = false;
}

// --- states ---------------------------------------------------------------------------

void Animator::ResetState() {
    // Leave the playing states without hooks; a reset starts over from the default state.
    current_ = {};
    next_ = {};
    transitionElapsed_ = transitionDuration_ = 0;
    // Makes the next Evaluate enter the default state, or lets a Play or CrossFade that comes
    // first choose another one.
    entered_ = false;
    sincePose_ = kNeverPosed;
    deltaPosition_ = Vector3(0);
    deltaRotation_ = Quaternion(1, 0, 0, 0);
}

// A state without a clip, or with a still pose, counts as one second long, so dividing a state
// time by this value never divides by zero.
float Animator::StateLength(int state) const {
    const auto& s = controller_->states()[static_cast<std::size_t>(state)];
    return s.clip && s.clip->length() > 0 ? s.clip->length() : 1.0f;
}

float Animator::StateSpeed(int state) const {
    const auto& s = controller_->states()[static_cast<std::size_t>(state)];
    float v = s.speed;
    // Id 0 stands for no speed parameter. An id the controller doesn't define reads as 0 and so
    // freezes the state's time.
    if (s.speedParameter)
        v *= GetFloat(s.speedParameter);
    return v;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0)
        return info;
    const auto& s = controller_->states()[static_cast<std::size_t>(p.state)];
    info.shortNameHash = s.hash;
    info.length = StateLength(p.state);
    // Not wrapped: 5 seconds into a looping 2 second clip gives 2.5, where the whole part counts
    // finished loops.
    info.normalizedTime = p.time / info.length;
    info.speed = StateSpeed(p.state);
    info.loop = s.clip ? s.clip->loop() : false;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return InfoOf(current_);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    return InfoOf(next_);
}

// All conditions must hold, and an empty list holds trivially. A condition on a missing parameter
// fails, which blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = FindParam(c.hash);
        if (!p)
            return false;
        float v = 0;
        switch (p->type) {
            case AnimatorParameterType::Float:
                v = p->f;
                break;
            case AnimatorParameterType::Int:
                v = static_cast<float>(p->i);
                break;
            // Bools and triggers become 0 or 1, so the comparison modes below work on them as
            // well.
            default:
                v = p->b ? 1.0f : 0.0f;
                break;
        }
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Ints are compared as ints, since large ones lose digits as floats; the
                // threshold's fraction is dropped, so 3.7 matches 3.
                ok = p->type == AnimatorParameterType::Int ? p->i == static_cast<int>(c.threshold)
                                                           : v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = p->type == AnimatorParameterType::Int ? p->i != static_cast<int>(c.threshold)
                                                           : v != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime)
        return true;
    const float len = StateLength(current_.state);
    const float cur = current_.time / len;
    const float prev = current_.prevTime / len;
    const auto& s = controller_->states()[static_cast<std::size_t>(current_.state)];
    const bool loop = s.clip && s.clip->loop();
    if (cur < t.exitTime)
        return false;
    // An exit time of 1 or more counts total play time, so 2.5 is reached halfway through the
    // third loop. Below 1 it recurs in each loop: with 0.75, a step from 1.7 to 2.1 has skipped
    // over 1.75, and only the change of the whole part from 1 to 2 reveals it.
    if (!loop || t.exitTime >= 1.0f)
        return true;
    // A looping state passes the exit time once per loop.
    return cur - std::floor(cur) >= t.exitTime || std::floor(cur) > std::floor(prev);
}

// Resets only the triggers named by the transition that was taken; others stay set until a
// transition uses them or ResetTrigger clears them.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (Param* p = FindParam(c.hash); p && p->type == AnimatorParameterType::Trigger)
            p->b = false;
}

const AnimatorTransition* Animator::FindTransition() const {
    const int nStates = static_cast<int>(controller_->states().size());
    auto usable = [&](const AnimatorTransition& t) {
        if (t.to < 0 || t.to >= nStates)
            return false;
        // A transition with neither conditions nor exit time would fire every frame.
        return t.hasExitTime || !t.conditions.empty();
    };
    // Transitions from any state come first; they may interrupt a blend.
    for (const auto& t : controller_->transitions()) {
        if (t.from != -1 || !usable(t))
            continue;
        // During a blend the state being blended in counts as the place we are at, so a condition
        // that stays true doesn't restart the blend towards it every frame.
        const int target = IsInTransition() ? next_.state : current_.state;
        if (t.to == target && !t.canTransitionToSelf)
            continue;
        if (ConditionsHold(t) && (!t.hasExitTime || ExitReached(t)))
            return &t;
    }
    // Ordinary transitions wait until the blend is over. Within both passes the first match wins,
    // so the controller's order of transitions is their priority.
    if (IsInTransition())
        return nullptr;
    for (const auto& t : controller_->transitions()) {
        if (t.from != current_.state || !usable(t))
            continue;
        if (ConditionsHold(t) && ExitReached(t))
            return &t;
    }
    return nullptr;
}

void Animator::EnterState(const Playing& p) {
    // The index and info are taken before any hook runs: p may refer to current_ or next_, and a
    // hook that calls Play replaces those. Behaviours hear of the change before stateEntered
    // listeners do.
    const int state = p.state;
    const AnimatorStateInfo info = InfoOf(p);
    if (state >= 0 && static_cast<std::size_t>(state) < behaviours_.size())
        for (auto& b : behaviours_[static_cast<std::size_t>(state)])
            b->OnStateEnter(*this, info);
    stateEntered.Raise(controller_->states()[static_cast<std::size_t>(state)].hash);
}

void Animator::ExitState(const Playing& p) {
    const int state = p.state;
    const AnimatorStateInfo info = InfoOf(p);
    if (state >= 0 && static_cast<std::size_t>(state) < behaviours_.size())
        for (auto& b : behaviours_[static_cast<std::size_t>(state)])
            b->OnStateExit(*this, info);
    stateExited.Raise(controller_->states()[static_cast<std::size_t>(state)].hash);
}

void Animator::BeginTransition(int to, float duration) {
    // If C interrupts a blend from A to B, A exits now and the new blend runs from B to C. A's
    // share of the pose disappears at once rather than fading out.
    if (IsInTransition()) {
        // Interrupted: the state being blended in becomes the source.
        const Playing left = current_;
        current_ = next_;
        next_ = {};
        ExitState(left);
    }
    next_ = Playing{to, 0, 0};
    transitionElapsed_ = 0;
    transitionDuration_ = duration;
    // The new state is entered when the blend starts, while the old one exits only when it ends,
    // so enter comes before exit. A duration of zero or less does both within this call.
    EnterState(next_);
    if (duration <= 0)
        FinishTransition();
}

void Animator::FinishTransition() {
    if (!IsInTransition())
        return;
    // The fields are settled before the exit hook runs, so a hook that asks for the current state
    // gets the new one.
    const Playing left = current_;
    current_ = next_;
    next_ = {};
    transitionElapsed_ = transitionDuration_ = 0;
    ExitState(left);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_)
        return;
    const int s = controller_->FindState(state);
    if (s < 0) {
        WarnOnce(StringToHash(state), "Play: no state '" + std::string(state) + "'");
        return;
    }
    if (!bound_)
        Rebind();
    // Settling a running blend first gives its source state an exit hook; the state that was being
    // blended in then exits just below. Unlike in a transition, exit comes before enter here.
    if (IsInTransition())
        FinishTransition();
    if (entered_ && current_.state >= 0)
        ExitState(current_);
    entered_ = true;
    // Converts to seconds: 0.5 in a 3 second state starts at 1.5. Time and previous time start
    // equal, so the jump itself yields no root motion.
    const float t = (std::isfinite(normalizedTime) ? normalizedTime : 0) * StateLength(s);
    current_ = Playing{s, t, t};
    EnterState(current_);
}

void Animator::CrossFade(std::string_view state, float duration) {
    if (!controller_)
        return;
    const int s = controller_->FindState(state);
    if (s < 0) {
        WarnOnce(StringToHash(state), "CrossFade: no state '" + std::string(state) + "'");
        return;
    }
    if (!bound_)
        Rebind();
    // Nothing is playing yet to fade from, so the state starts directly and the duration has no
    // effect.
    if (!entered_) {
        Play(state);
        return;
    }
    BeginTransition(s, std::isfinite(duration) ? duration : 0);
}

// --- pose -----------------------------------------------------------------------------

void Animator::Rebind() {
    // Gives each distinct pair of path and property found in the clips one channel, then fills a
    // table of states by channels with the matching tracks. ApplyPose can then go by index instead
    // of comparing path strings each frame.
    bound_ = true;
    channels_.clear();
    stateTracks_.clear();
    if (!controller_ || !gameObject())
        return;
    Transform* root = transform();
    auto channelOf = [&](const AnimationTrack& track) -> int {
        for (std::size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i].path == track.path && channels_[i].property == track.property)
                return static_cast<int>(i);
        Channel c;
        c.path = track.path;
        c.property = track.property;
        c.root = track.path.empty();
        Transform* target = c.root ? root : root->Find(track.path);
        // A missing part still gets a channel, with an empty target that ApplyPose skips. That way
        // it is looked up and reported once rather than for each clip that names it.
        if (!target) {
            WarnOnce(StringToHash(track.path), "no part '" + track.path + "' to animate");
        } else {
            // The transform's values at bind time become the rest pose, which is used whenever a
            // state has no track for this channel. Binding again while a pose is applied would
            // take that pose as the rest.
            c.target = Ref<Transform>(target);
            if (c.property == AnimatedProperty::LocalPosition)
                c.restVector = target->localPosition();
            if (c.property == AnimatedProperty::LocalScale)
                c.restVector = target->localScale();
            if (c.property == AnimatedProperty::LocalRotation)
                c.restRotation = target->localRotation();
        }
        channels_.push_back(std::move(c));
        return static_cast<int>(channels_.size()) - 1;
    };
    const auto& states = controller_->states();
    for (const auto& s : states)
        if (s.clip)
            for (const auto& track : s.clip->tracks())
                channelOf(track);
    // Must follow the loop above, which settles the number of channels. The table points into the
    // clips' own track lists, so a clip that gains tracks after binding needs a new Rebind.
    stateTracks_.assign(states.size(),
                        std::vector<const AnimationTrack*>(channels_.size(), nullptr));
    for (std::size_t si = 0; si < states.size(); ++si) {
        if (!states[si].clip)
            continue;
        for (std::size_t ci = 0; ci < channels_.size(); ++ci)
            stateTracks_[si][ci] =
                states[si].clip->FindTrack(channels_[ci].path, channels_[ci].property);
    }
    // Binding the same controller again keeps the existing behaviour objects along with whatever
    // they have stored.
    if (behaviours_.size() != states.size()) {
        behaviours_.clear();
        behaviours_.resize(states.size());
        for (std::size_t si = 0; si < states.size(); ++si)
            for (const auto& make : states[si].behaviours)
                if (auto b = make())
                    behaviours_[si].push_back(std::move(b));
    }
}

// Samples each channel in both states and mixes by weight, where 0 is all current_ and 1 all
// next_. With parts false only the channels of the object itself are written, so it keeps moving
// while its parts are culled.
void Animator::ApplyPose(float weight, bool parts) {
    const auto& states = controller_->states();
    auto clipTime = [&](const Playing& p) {
        const auto& clip = states[static_cast<std::size_t>(p.state)].clip;
        return clip ? clip->WrapTime(p.time) : 0.0f;
    };
    const float ta = clipTime(current_);
    const float tb = next_.state >= 0 ? clipTime(next_) : 0.0f;
    for (std::size_t ci = 0; ci < channels_.size(); ++ci) {
        Channel& c = channels_[ci];
        Transform* t = c.target.get();
        if (!t || (!parts && !c.root))
            continue;
        // With root motion on, ApplyRootMotion moves and turns the object by deltas; writing
        // absolute values here would undo that. Scale has no delta and is still written.
        if (c.root && applyRootMotion_ && c.property != AnimatedProperty::LocalScale)
            continue;
        const AnimationTrack* a = stateTracks_[static_cast<std::size_t>(current_.state)][ci];
        const AnimationTrack* b =
            next_.state >= 0 ? stateTracks_[static_cast<std::size_t>(next_.state)][ci] : nullptr;
        if (c.property == AnimatedProperty::LocalRotation) {
            // Without a track the rest rotation stands in, so a part that only one of the two
            // states animates blends to or from rest.
            const Quaternion qa = a ? a->SampleRotation(ta) : c.restRotation;
            Quaternion q = qa;
            if (next_.state >= 0) {
                const Quaternion qb = b ? b->SampleRotation(tb) : c.restRotation;
                q = glm::normalize(glm::slerp(qa, qb, weight));
            }
            if (t->localRotation() != q)
                t->SetLocalRotation(q);
        } else {
            const Vector3 va = a ? a->SampleVector(ta) : c.restVector;
            Vector3 v = va;
            if (next_.state >= 0)
                v = glm::mix(va, b ? b->SampleVector(tb) : c.restVector, weight);
            if (c.property == AnimatedProperty::LocalPosition) {
                if (t->localPosition() != v)
                    t->SetLocalPosition(v);
            } else if (t->localScale() != v) {
                t->SetLocalScale(v);
            }
        }
    }
}

namespace {

// Change of a root track between two state times, counting whole loops in between.
Vector3 PositionDelta(const AnimationTrack& tr, const AnimationClip& clip, float from, float to) {
    const float len = clip.length();
    if (len <= 0)
        return Vector3(0);
    // A clip that doesn't loop has its times clamped, so the movement stops once the end is
    // reached.
    if (!clip.loop())
        return tr.SampleVector(clip.WrapTime(to)) - tr.SampleVector(clip.WrapTime(from));
    // Say x runs from 0 to 2 over one second and time goes from 0.9 to 1.1. The wrapped samples
    // give 0.2 - 1.8 = -1.6, and one crossed loop adds 2, for a true step of 0.4. Playing
    // backwards makes loops negative.
    const float loops = std::floor(to / len) - std::floor(from / len);
    const Vector3 perLoop = tr.SampleVector(len) - tr.SampleVector(0);
    return tr.SampleVector(clip.WrapTime(to)) - tr.SampleVector(clip.WrapTime(from)) +
           perLoop * loops;
}

Quaternion RotationDelta(const AnimationTrack& tr, const AnimationClip& clip, float from,
                         float to) {
    const float len = clip.length();
    if (len <= 0)
        return Quaternion(1, 0, 0, 0);
    // The turn that takes the earlier sample to the later one; the order of the product matters,
    // as quaternions don't commute.
    Quaternion d =
        tr.SampleRotation(clip.WrapTime(to)) * glm::inverse(tr.SampleRotation(clip.WrapTime(from)));
    if (clip.loop()) {
        const int loops = static_cast<int>(std::floor(to / len) - std::floor(from / len));
        const Quaternion perLoop = tr.SampleRotation(len) * glm::inverse(tr.SampleRotation(0));
        // Adds one loop's turn per boundary crossed, inverted when time ran backwards. The cap of
        // 16 bounds the work after a very long step.
        for (int i = 0; i < std::min(std::abs(loops), 16); ++i)
            d = (loops > 0 ? perLoop : glm::inverse(perLoop)) * d;
    }
    return glm::normalize(d);
}

}  // namespace

void Animator::ApplyRootMotion(float weight) {
    deltaPosition_ = Vector3(0);
    deltaRotation_ = Quaternion(1, 0, 0, 0);
    const auto& states = controller_->states();
    auto deltas = [&](const Playing& p, Vector3& dp, Quaternion& dq) {
        dp = Vector3(0);
        dq = Quaternion(1, 0, 0, 0);
        if (p.state < 0)
            return;
        const auto& clip = states[static_cast<std::size_t>(p.state)].clip;
        if (!clip)
            return;
        if (const auto* tr = clip->FindTrack("", AnimatedProperty::LocalPosition))
            dp = PositionDelta(*tr, *clip, p.prevTime, p.time);
        if (const auto* tr = clip->FindTrack("", AnimatedProperty::LocalRotation))
            dq = RotationDelta(*tr, *clip, p.prevTime, p.time);
    };
    Vector3 pa, pb;
    Quaternion qa, qb;
    // A negative state, as next_ has outside a blend, yields no movement, as does a state without
    // a clip.
    deltas(current_, pa, qa);
    deltas(next_, pb, qb);
    Vector3 dp = pa;
    Quaternion dq = qa;
    if (next_.state >= 0) {
        dp = glm::mix(pa, pb, weight);
        dq = glm::normalize(glm::slerp(qa, qb, weight));
    }
    // Clip deltas are in the model's own frame.
    deltaPosition_ = transform()->rotation() * dp;
    deltaRotation_ = dq;
    // A callback takes over the movement: the deltas are stored for it, but the transform is left
    // alone.
    if (onAnimatorMove) {
        onAnimatorMove(*this);
        return;
    }
    if (deltaPosition_ != Vector3(0))
        transform()->SetPosition(transform()->position() + deltaPosition_);
    if (deltaRotation_ != Quaternion(1, 0, 0, 0))
        transform()->SetRotation(glm::normalize(transform()->rotation() * deltaRotation_));
}

bool Animator::WantsPose(const ViewRegistry* views) {
    // Poses are held back only in CullUpdateTransforms mode and when there are views to judge by;
    // in other cases the pose is written each frame.
    bool write = true;
    if (culling.mode == AnimatorCullingMode::CullUpdateTransforms && views && views->HasViews() &&
        gameObject()) {
        const float radius = std::isfinite(culling.radius) ? std::max(0.0f, culling.radius) : 0;
        const float d = views->SightDistance(transform()->TransformPoint(culling.center), radius,
                                             gameObject()->layer());
        // Beyond farDistance one frame in farInterval is written. With an interval of 4,
        // sincePose_ counts 1, 2, 3 over skipped frames, then 3 + 1 reaches 4 and the pose is
        // written.
        if (d == ViewRegistry::kUnseen)
            write = false;
        else if (culling.farDistance > 0 && d > culling.farDistance)
            write = sincePose_ + 1 >= std::max(1, culling.farInterval);
    }
    // Capped so that a long time out of sight can't overflow the counter.
    sincePose_ = write ? 0 : std::min(sincePose_ + 1, kNeverPosed);
    return write;
}

// writeParts affects only the pose at the end. Time, transitions, hooks and root motion go on for
// a culled object, so game logic doesn't depend on what is visible.
void Animator::Evaluate(float dt, bool writeParts) {
    if (!controller_ || controller_->states().empty() || !gameObject())
        return;
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    if (!bound_)
        Rebind();
    if (!entered_) {
        entered_ = true;
        current_ = Playing{controller_->defaultState(), 0, 0};
        EnterState(current_);
    }
    // The animator's speed scales state times and blend progress alike, while a state's own speed
    // affects only its own time.
    dt *= speed_;
    current_.prevTime = current_.time;
    current_.time += dt * StateSpeed(current_.state);
    if (IsInTransition()) {
        next_.prevTime = next_.time;
        next_.time += dt * StateSpeed(next_.state);
        transitionElapsed_ += dt;
    }
    // Root motion has to be applied before the blend may finish: FinishTransition drops the source
    // state, and its share of this step's movement would be lost.
    const float weightBefore = IsInTransition() && transitionDuration_ > 0
                                   ? Mathf::Clamp01(transitionElapsed_ / transitionDuration_)
                                   : 1.0f;
    if (applyRootMotion_)
        ApplyRootMotion(weightBefore);
    if (IsInTransition() && transitionElapsed_ >= transitionDuration_)
        FinishTransition();
    // Checked after the finish above, so a state that has just settled can leave again in the same
    // frame. At most one transition is picked per call.
    if (const AnimatorTransition* t = FindTransition()) {
        const AnimatorTransition chosen = *t;
        // Triggers are cleared before the hooks in BeginTransition run, so a trigger set by such a
        // hook survives for a later frame.
        ConsumeTriggers(chosen);
        BeginTransition(chosen.to, chosen.duration);
    }
    // Computed again because a blend may have ended or begun since. A new blend has no elapsed
    // time yet, so its weight is 0 and this frame still shows the old state.
    const float weight = IsInTransition() && transitionDuration_ > 0
                             ? Mathf::Clamp01(transitionElapsed_ / transitionDuration_)
                             : 1.0f;
    if (current_.state >= 0 && static_cast<std::size_t>(current_.state) < behaviours_.size()) {
        const AnimatorStateInfo info = InfoOf(current_);
        for (auto& b : behaviours_[static_cast<std::size_t>(current_.state)])
            b->OnStateUpdate(*this, info);
    }
    // During a blend both states get update hooks, the outgoing one first.
    if (next_.state >= 0 && static_cast<std::size_t>(next_.state) < behaviours_.size()) {
        const AnimatorStateInfo info = InfoOf(next_);
        for (auto& b : behaviours_[static_cast<std::size_t>(next_.state)])
            b->OnStateUpdate(*this, info);
    }
    ApplyPose(weight, writeParts);
}

}  // namespace Engine
