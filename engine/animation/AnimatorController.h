#pragma once
// The data of an animation state machine: parameters, states with their clips, and
// transitions with conditions and exit times. Built once by content and shared (read-only)
// by every Animator that plays it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// Stable id of a parameter or state name (FNV-1a), computed once by callers.
int AnimatorStringToHash(std::string_view name);

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    int hash = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 for a transition from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalized time of the source state
    float duration = 0.1f;             // blend length in seconds
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(const std::string& parameter, ConditionMode mode, float threshold = 0);
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds > 0 ? seconds : 0;
        return *this;
    }
    AnimatorTransition& ToSelf(bool allow) {
        canTransitionToSelf = allow;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    int speedParameter = 0;  // hash of a float parameter multiplying speed; 0 for none
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Adds a parameter; a name used twice keeps the first definition (logged).
    int AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0);
    // Adds a state and returns its index. The first state is the default one.
    int AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                 float speed = 1.0f);
    void SetSpeedParameter(int state, const std::string& parameter);
    void SetDefaultState(int state);
    template <class T>
    void AddBehaviour(int state) {
        AddBehaviourFactory(state, [] { return std::make_unique<T>(); });
    }
    void AddBehaviourFactory(int state,
                             std::function<std::unique_ptr<StateMachineBehaviour>()> factory);

    // The returned reference is valid until the next transition is added.
    AnimatorTransition& AddTransition(int from, int to);
    AnimatorTransition& AddAnyStateTransition(int to);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindState(std::string_view name) const;
    int FindStateByHash(int hash) const;
    const AnimatorParameter* FindParameter(int hash) const;

    // Checks references between states, transitions and parameters; logs each fault and
    // returns false if there is one. Faulty transitions never fire.
    bool Validate() const;

private:
    bool ValidState(int s) const { return s >= 0 && s < static_cast<int>(states_.size()); }

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace Engine
