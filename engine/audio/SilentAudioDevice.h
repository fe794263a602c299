#pragma once
// The device used when no sound card opens or when asked for silence. It plays nothing but
// keeps every voice with its clip, parameters and play position, advanced by the real time
// given to Update, so game code and tests see the same playing/finished states as with
// real output.
#include <map>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class SilentAudioDevice final : public AudioDevice {
public:
    // maxVoices: how many voices may play at once (a real device has a limit too).
    explicit SilentAudioDevice(int maxVoices = 256) : maxVoices_(maxVoices) {}

    std::string name() const override { return "silent"; }
    bool silent() const override { return true; }
    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void SetListener(const ListenerParams& listener) override { listener_ = listener; }
    const ListenerParams& listener() const override { return listener_; }
    void Update(float realDelta) override;
    int activeVoices() const override { return static_cast<int>(voices_.size()); }
    // Nothing here ever reads samples: a clip that can make them again lets them go.
    void Prepare(const AudioClipPtr& clip) override;

    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        double time = 0;  // seconds into the clip
    };
    // The voice's state while it plays; null otherwise. For tests and tools.
    const Voice* Find(VoiceId voice) const;

private:
    int maxVoices_;
    VoiceId next_ = 1;
    std::map<VoiceId, Voice> voices_;
    ListenerParams listener_;
};

}  // namespace Engine
