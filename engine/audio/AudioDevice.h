#pragma once
// The output back end. A voice is one playback of one clip; its id stays unique for the
// whole run, so a finished or stopped voice simply reads as not playing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace Engine {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float gain = 1.0f;   // linear, already multiplied by the source's volume
    float pitch = 1.0f;  // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    // Positional voices are placed in the world and attenuated by distance; the others
    // play at the listener.
    bool spatial = false;
    Vector3 position{0, 0, 0};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

struct ListenerParams {
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    float gain = 1.0f;  // master volume
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    // True for the device that produces no sound.
    virtual bool silent() const = 0;

    // Starts a clip at `startTime` seconds into it; kNoVoice when nothing can play (no clip,
    // empty clip, no free hardware voice).
    virtual VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params,
                         float startTime = 0) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (0 for a voice that is not playing).
    virtual float PlaybackTime(VoiceId voice) const = 0;
    virtual void SetListener(const ListenerParams& listener) = 0;
    virtual const ListenerParams& listener() const = 0;
    // Once per frame with the real (unscaled) time passed: retires finished voices.
    virtual void Update(float realDelta) = 0;
    virtual int activeVoices() const = 0;
    // Takes the clip's samples into the device ahead of its first play, where the device keeps
    // its own copy (the clip may then let its own go). Nothing by default.
    virtual void Prepare(const AudioClipPtr& clip) { (void)clip; }
};

// Keeps pitch and gain inside what every back end accepts; non-finite values fall back
// to the defaults.
VoiceParams SanitizedParams(const VoiceParams& p);

}  // namespace Engine
