#pragma once
// Plays an AnimatorController on a model made of named parts: holds the parameter values,
// runs the state machine, blends the clips of the current and next state into the local
// transforms of the parts, calls the state behaviours and, when asked, turns the root
// track of the clips into root motion. The AnimationSystem evaluates every enabled Animator
// after LateUpdate, on game time or on real time (updateMode).
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class AnimationSystem;
class ViewRegistry;
class Transform;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// What an animator skips when nobody would see its pose.
enum class AnimatorCullingMode {
    AlwaysAnimate,         // every evaluation writes the pose
    CullUpdateTransforms,  // the parts are left alone while no view draws the bounds
};

struct AnimatorCulling {
    AnimatorCullingMode mode = AnimatorCullingMode::AlwaysAnimate;
    Vector3 center{0};  // of the bounds, in the animator's local space
    float radius = 1;   // world units; include what the shadow reaches past the body
    // Beyond this distance from the nearest eye the pose is written only every farInterval
    // evaluations; 0: always every evaluation while seen.
    float farDistance = 0;
    int farInterval = 4;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0;  // grows past 1 as a state keeps playing
    float length = 0;          // seconds of the state's clip
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const { return AnimatorStringToHash(name) == shortNameHash; }
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters. Unknown ids and wrong kinds are logged once per id and ignored.
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    // Also reads whether a trigger is set.
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    // A trigger stays set until a transition that tests it fires (or it is reset).
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool HasParameter(int id) const { return FindParam(id) != nullptr; }

    bool applyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool v) { applyRootMotion_ = v; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = std::isfinite(s) ? s : 1.0f; }
    // Keep the state and parameter values when disabled and enabled again (off: reset).
    bool keepStateOnDisable = false;
    // Off-screen and distant saving. A culled evaluation still advances the clock, the state
    // machine, the behaviours and root motion, and still writes tracks of the root itself
    // (they move the object); only the parts keep their last pose, and they take the pose of
    // the current time on the next evaluation that writes it, so they resume in step.
    AnimatorCulling culling;

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;  // empty when not in a transition
    bool IsInTransition() const { return next_.state >= 0; }
    int currentStateIndex() const { return current_.state; }

    // Jumps to a state at once (no blend); unknown names are logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0);
    // Blends into a state over `duration` seconds.
    void CrossFade(std::string_view state, float duration);

    // Resolves the parts the clips animate and takes their current pose as the rest pose.
    void Rebind();
    // Advances by dt seconds (before the speed multiplier) and writes the pose (with
    // writeParts off, only the root's own tracks).
    void Evaluate(float dt, bool writeParts = true);
    // Whether this evaluation should write the parts, given the views drawn last frame
    // (null or none published: yes). Counts the evaluations since the last written pose.
    bool WantsPose(const ViewRegistry* views);
    // Evaluations since the parts were last written (0: the latest one wrote them).
    int evaluationsSincePose() const { return sincePose_; }

    // Root motion of the latest evaluation, in world space.
    const Vector3& deltaPosition() const { return deltaPosition_; }
    const Quaternion& deltaRotation() const { return deltaRotation_; }
    // With root motion on: when set, it applies deltaPosition/deltaRotation itself (a body
    // driven by physics); otherwise the Animator moves its own transform.
    std::function<void(Animator&)> onAnimatorMove;

    // Raised with the state's name hash when a state is entered and when it is left.
    Event<int> stateEntered;
    Event<int> stateExited;

    template <class T>
    T* GetBehaviour() const {
        for (auto& per : behaviours_)
            for (auto& b : per)
                if (auto* t = dynamic_cast<T*>(b.get()))
                    return t;
        return nullptr;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Param {
        int hash;
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Channel {
        std::string path;
        AnimatedProperty property;
        Ref<Transform> target;
        Vector3 restVector{0};
        Quaternion restRotation{1, 0, 0, 0};
        bool root = false;
    };
    struct Playing {
        int state = -1;
        float time = 0;  // seconds into the state
        float prevTime = 0;
    };

    Param* FindParam(int hash);
    const Param* FindParam(int hash) const;
    Param* ParamFor(int hash, AnimatorParameterType wanted, const char* op);
    void WarnOnce(int hash, const std::string& msg) const;
    void ResetParameters();
    void ResetState();
    float StateLength(int state) const;
    float StateSpeed(int state) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    const AnimatorTransition* FindTransition() const;
    void BeginTransition(int to, float duration);
    void FinishTransition();
    void EnterState(const Playing& p);
    void ExitState(const Playing& p);
    void ApplyPose(float weight, bool parts);
    void ApplyRootMotion(float weight);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    mutable std::vector<int> warned_;
    std::vector<Channel> channels_;
    // Per state, per channel: the track that animates it (or null).
    std::vector<std::vector<const AnimationTrack*>> stateTracks_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    bool bound_ = false;
    bool entered_ = false;
    bool wasDisabled_ = false;
    Playing current_, next_;
    float transitionElapsed_ = 0, transitionDuration_ = 0;
    bool applyRootMotion_ = false;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1.0f;
    Vector3 deltaPosition_{0};
    Quaternion deltaRotation_{1, 0, 0, 0};
    AnimationSystem* system_ = nullptr;
    int systemSlot_ = -1;
    static constexpr int kNeverPosed = 1 << 20;
    int sincePose_ = kNeverPosed;
};

}  // namespace Engine
