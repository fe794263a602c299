/*
 * Builds the tables of an animation state machine and answers lookups on them. Parameters and
 * states are stored with the hash of their name and searched linearly by that hash, while
 * transitions refer to states by index, which stays fixed because states are only appended.
 * Transitions and conditions are stored unchecked, so they may refer to states or parameters added
 * later; Validate is the pass that finds references nothing fulfils.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

namespace Engine {

int AnimatorStringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // The cast keeps ids the same on platforms where char is signed: a byte above 127 would
        // otherwise be sign-extended and flip the upper 24 bits too.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

AnimatorTransition& AnimatorTransition::When(const std::string& parameter, ConditionMode mode,
                                             float threshold) {
    // The name is kept beside its hash so that Validate can print which parameter is unknown.
    conditions.push_back(
        AnimatorCondition{parameter, AnimatorStringToHash(parameter), mode, threshold});
    return *this;
}

int AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type,
                                     float defaultValue) {
    const int hash = AnimatorStringToHash(name);
    for (const auto& p : parameters_) {
        // Only hashes are compared, so two different names that collide also count as a repeat,
        // and the second is dropped.
        if (p.hash == hash) {
            Log::Warning("AnimatorController '" + name_ + "': parameter '" + name +
                         "' defined twice; keeping the first");
            return hash;
        }
    }
    AnimatorParameter p;
    p.name = name;
    p.hash = hash;
    p.type = type;
    p.defaultFloat = defaultValue;
    // One number fills all three forms whatever the type: 2.7 gives float 2.7, int 2 (truncated)
    // and bool true.
    p.defaultInt = static_cast<int>(defaultValue);
    p.defaultBool = defaultValue != 0;
    parameters_.push_back(std::move(p));
    return hash;
}

int AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    AnimatorState s;
    s.name = name;
    s.hash = AnimatorStringToHash(name);
    s.clip = std::move(clip);
    s.speed = speed;
    states_.push_back(std::move(s));
    // A repeated state name is not refused. Both states keep their own index, but a lookup by name
    // finds the first.
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetSpeedParameter(int state, const std::string& parameter) {
    if (!ValidState(state))
        return;
    // 0 marks a state without a speed parameter, and Validate skips it.
    states_[static_cast<std::size_t>(state)].speedParameter =
        parameter.empty() ? 0 : AnimatorStringToHash(parameter);
}

void AnimatorController::SetDefaultState(int state) {
    if (ValidState(state))
        defaultState_ = state;
}

void AnimatorController::AddBehaviourFactory(
    int state, std::function<std::unique_ptr<StateMachineBehaviour>()> factory) {
    // An empty std::function throws when called, so it is dropped here rather than stored.
    if (!ValidState(state) || !factory)
        return;
    states_[static_cast<std::size_t>(state)].behaviours.push_back(std::move(factory));
}

AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(int to) {
    return AddTransition(-1, to);
}

int AnimatorController::FindState(std::string_view name) const {
    return FindStateByHash(AnimatorStringToHash(name));
}

int AnimatorController::FindStateByHash(int hash) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(int hash) const {
    for (const auto& p : parameters_)
        if (p.hash == hash)
            return &p;
    return nullptr;
}

bool AnimatorController::Validate() const {
    bool ok = true;
    // Logs and carries on instead of returning, so one run lists every fault.
    auto fault = [&](const std::string& msg) {
        Log::Error("AnimatorController '" + name_ + "': " + msg);
        ok = false;
    };
    if (states_.empty())
        fault("has no states");
    for (const auto& t : transitions_) {
        // -1 is the any-state source and so is accepted here, but not as a destination.
        if (t.from != -1 && !ValidState(t.from))
            fault("transition from a missing state");
        if (!ValidState(t.to))
            fault("transition to a missing state");
        if (!t.hasExitTime && t.conditions.empty())
            fault("transition without conditions or exit time (never taken)");
        for (const auto& c : t.conditions)
            if (!FindParameter(c.hash))
                fault("condition on unknown parameter '" + c.parameter + "'");
    }
    for (const auto& s : states_)
        if (s.speedParameter && !FindParameter(s.speedParameter))
            fault("state '" + s.name + "' has an unknown speed parameter");
    return ok;
}

}  // namespace Engine
