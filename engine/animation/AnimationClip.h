#pragma once
// A clip animates the local position, rotation and scale of named parts of a model. Each
// track targets one part by its path below the animated object ("" is the object itself,
// "Body/Head" a grandchild) and one property, with keyframes sampled linearly (rotations
// by spherical interpolation).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

struct AnimationKey {
    float time = 0;
    // Position and scale use xyz; rotation stores a quaternion as (x, y, z, w).
    Vector4 value{0, 0, 0, 1};
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // sorted by time

    Vector3 SampleVector(float t) const;
    Quaternion SampleRotation(float t) const;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop)
        : name_(std::move(name)), length_(length > 0 ? length : 0), loop_(loop) {}

    const std::string& name() const { return name_; }
    // Seconds; a clip without length is a still pose.
    float length() const { return length_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Keys may be added in any order; non-finite values or times are dropped (logged).
    AnimationClip& AddPositionKey(const std::string& path, float time, const Vector3& p);
    AnimationClip& AddScaleKey(const std::string& path, float time, const Vector3& s);
    AnimationClip& AddRotationKey(const std::string& path, float time, const Quaternion& q);
    // Rotation from Euler angles in degrees.
    AnimationClip& AddEulerKey(const std::string& path, float time, const Vector3& deg);

    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const AnimationTrack* FindTrack(const std::string& path, AnimatedProperty property) const;

    // Clip-local time for a state time in seconds: wrapped for looping clips, clamped
    // otherwise.
    float WrapTime(float seconds) const;

private:
    AnimationTrack& Track(const std::string& path, AnimatedProperty property);
    void Insert(AnimationTrack& track, float time, const Vector4& v);

    std::string name_;
    float length_ = 0;
    bool loop_ = true;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace Engine
