/*
 * Builds keyframe tracks and samples them. The Add methods find or create the track for a path and
 * property, then hand the key to Insert, which keeps the list sorted by time. Sampling relies on
 * that order: KeyBefore does a binary search, and the two Sample methods blend from the key it
 * finds to the following one. They take clip-local time, so a caller passes a running state time
 * through WrapTime first.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Index of the last key at or before t (keys non-empty).
std::size_t KeyBefore(const std::vector<AnimationKey>& keys, float t) {
    // Finds the first key after t and steps back one. With keys at 0, 1 and 2, t = 1 finds the key
    // at 2 and returns index 1; a t before the first key returns 0.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const AnimationKey& k) { return v < k.time; });
    if (it == keys.begin())
        return 0;
    return static_cast<std::size_t>(it - keys.begin()) - 1;
}

bool Finite(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace

Vector3 AnimationTrack::SampleVector(float t) const {
    if (keys.empty())
        return Vector3(0);
    const std::size_t i = KeyBefore(keys, t);
    const AnimationKey& a = keys[i];
    // Outside the keyed range the nearest end key holds: nothing is extrapolated before the first
    // key or after the last.
    if (i + 1 >= keys.size() || t <= a.time)
        return Vector3(a.value);
    const AnimationKey& b = keys[i + 1];
    const float span = b.time - a.time;
    // Two keys without time between them would divide by zero; such a pair jumps straight to the
    // later value.
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    return glm::mix(Vector3(a.value), Vector3(b.value), Mathf::Clamp01(u));
}

Quaternion AnimationTrack::SampleRotation(float t) const {
    // Keys store x, y, z, w, while the quaternion constructor takes w first.
    auto toQ = [](const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); };
    if (keys.empty())
        return Quaternion(1, 0, 0, 0);
    const std::size_t i = KeyBefore(keys, t);
    const AnimationKey& a = keys[i];
    if (i + 1 >= keys.size() || t <= a.time)
        return toQ(a.value);
    const AnimationKey& b = keys[i + 1];
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    return glm::normalize(glm::slerp(toQ(a.value), toQ(b.value), Mathf::Clamp01(u)));
}

AnimationTrack& AnimationClip::Track(const std::string& path, AnimatedProperty property) {
    for (auto& t : tracks_)
        if (t.path == path && t.property == property)
            return t;
    // The new track may move the vector's storage, so a reference returned earlier is good only
    // until the next track is created.
    tracks_.push_back(AnimationTrack{path, property, {}});
    return tracks_.back();
}

void AnimationClip::Insert(AnimationTrack& track, float time, const Vector4& v) {
    if (!std::isfinite(time) || !Finite(v)) {
        Log::Warning("AnimationClip '" + name_ + "': dropped a non-finite key on '" + track.path +
                     "'");
        return;
    }
    // Finds the first key not earlier than time. A key at exactly that time is overwritten, so a
    // track never holds two keys at one time; otherwise the insert keeps the order.
    auto it = std::lower_bound(track.keys.begin(), track.keys.end(), time,
                               [](const AnimationKey& k, float t) { return k.time < t; });
    if (it != track.keys.end() && it->time == time)
        it->value = v;
    else
        track.keys.insert(it, AnimationKey{time, v});
}

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time,
                                             const Vector3& p) {
    Insert(Track(path, AnimatedProperty::LocalPosition), time, Vector4(p, 0));
    return *this;
}

AnimationClip& AnimationClip::AddScaleKey(const std::string& path, float time, const Vector3& s) {
    Insert(Track(path, AnimatedProperty::LocalScale), time, Vector4(s, 0));
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time,
                                             const Quaternion& q) {
    Quaternion n = glm::length(q) > 1e-6f ? glm::normalize(q) : Quaternion(1, 0, 0, 0);
    // Keep neighbouring keys in the same hemisphere so slerp takes the short way.
    AnimationTrack& track = Track(path, AnimatedProperty::LocalRotation);
    // Compares with the key before the new one, or with the first key if the new one goes in
    // front. q and -q are the same rotation, so flipping the sign changes only the path between
    // keys.
    if (!track.keys.empty()) {
        const AnimationKey& last = track.keys[KeyBefore(track.keys, time)];
        const Quaternion prev(last.value.w, last.value.x, last.value.y, last.value.z);
        if (glm::dot(prev, n) < 0)
            n = -n;
    }
    Insert(track, time, Vector4(n.x, n.y, n.z, n.w));
    return *this;
}

AnimationClip& AnimationClip::AddEulerKey(const std::string& path, float time, const Vector3& deg) {
    return AddRotationKey(path, time, Euler(deg));
}

const AnimationTrack* AnimationClip::FindTrack(const std::string& path,
                                               AnimatedProperty property) const {
    for (const auto& t : tracks_)
        if (t.path == path && t.property == property)
            return &t;
    return nullptr;
}

float AnimationClip::WrapTime(float seconds) const {
    if (length_ <= 0 || !std::isfinite(seconds))
        return 0;
    if (loop_) {
        // fmod keeps the sign, so negative times are shifted up: with length 2, 5 gives 1 and -0.5
        // gives 1.5. A looping clip maps exactly 2 to 0, whereas a clamped one stays at 2.
        float t = std::fmod(seconds, length_);
        if (t < 0)
            t += length_;
        return t;
    }
    return Mathf::Clamp(seconds, 0.0f, length_);
}

}  // namespace Engine
