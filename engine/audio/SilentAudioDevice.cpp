/*
 * Simulates playback without output: a voice is a clip, its parameters and a position that Update
 * moves on by real time multiplied by pitch. Being in voices_ is what counts as playing, so a
 * voice that ends or is stopped is simply erased. SanitizedParams is shared with the OpenAL
 * device, which gives both the same limits.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <cmath>

namespace Engine {

VoiceParams SanitizedParams(const VoiceParams& p) {
    VoiceParams s = p;
    s.gain = std::isfinite(p.gain) ? std::max(0.0f, p.gain) : 1.0f;
    // Back ends need a positive playback speed; a pitch of 0 would hold a voice forever.
    s.pitch = std::isfinite(p.pitch) ? Mathf::Clamp(p.pitch, 0.01f, 8.0f) : 1.0f;
    if (!IsFinite(p.position))
        s.position = Vector3(0);
    s.minDistance = std::isfinite(p.minDistance) ? std::max(0.01f, p.minDistance) : 1.0f;
    // Compared with the already corrected minimum, so the range cannot be inverted: a minimum of
    // 10 with a maximum of 5 gives 10 for both.
    s.maxDistance = std::isfinite(p.maxDistance) ? std::max(s.minDistance, p.maxDistance) : 500.0f;
    return s;
}

VoiceId SilentAudioDevice::Play(const AudioClipPtr& clip, const VoiceParams& params,
                                float startTime) {
    if (!clip || clip->samples() == 0)
        return kNoVoice;
    // At the limit the new voice is refused and the running ones go on.
    if (static_cast<int>(voices_.size()) >= maxVoices_)
        return kNoVoice;
    Voice v;
    v.clip = clip;
    v.params = SanitizedParams(params);
    const double len = clip->length();
    v.time = std::isfinite(startTime) ? std::clamp<double>(startTime, 0.0, len) : 0.0;
    if (v.time >= len && !v.params.loop)
        return kNoVoice;
    const VoiceId id = next_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void SilentAudioDevice::Prepare(const AudioClipPtr& clip) {
    if (clip)
        clip->ReleaseSamples();
}

void SilentAudioDevice::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.params = SanitizedParams(params);
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    return voices_.count(voice) != 0;
}

float SilentAudioDevice::PlaybackTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : static_cast<float>(it->second.time);
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioDevice::Update(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta <= 0)
        return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double len = v.clip->length();
        v.time += static_cast<double>(realDelta) * v.params.pitch;
        if (v.time >= len) {
            if (v.params.loop) {
                // Keeps the overshoot so loops stay in time: in a 2 s clip, 1.9 s plus 0.25 s at
                // pitch 2 is 2.4 s, which becomes 0.4 s.
                v.time = std::fmod(v.time, len);
            } else {
                // The iterator returned by erase is already the next voice, so the increment below
                // is skipped.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace Engine
