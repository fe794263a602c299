#pragma once
// Output through OpenAL Soft. Each voice borrows a hardware source from a pool; clips are
// uploaded once as 16-bit buffers and freed when the last holder lets go of the clip.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavFile.h"

namespace Engine {

class OpenALDevice final : public AudioDevice {
public:
    // Null (with a log line) when no output device or context can be opened.
    static std::unique_ptr<OpenALDevice> Open(int maxVoices = 128);
    // OpenAL Soft's loopback device: the same mixer, but nothing goes to a sound card. Each
    // Update mixes the real time it is given (so a fixed-clock run is recorded at game
    // speed) and appends it to a 32-bit float stereo WAV at `path`, completed when the device
    // closes. Null (logged) when the extension or the file is not available.
    static std::unique_ptr<OpenALDevice> OpenRecorder(const std::string& path, int maxVoices = 128);
    ~OpenALDevice() override;

    std::string name() const override { return name_; }
    bool silent() const override { return false; }
    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void SetListener(const ListenerParams& listener) override;
    const ListenerParams& listener() const override { return listener_; }
    void Update(float realDelta) override;
    int activeVoices() const override { return static_cast<int>(voices_.size()); }
    void Prepare(const AudioClipPtr& clip) override;

private:
    struct Impl;
    struct Voice {
        unsigned source = 0;
        AudioClipPtr clip;
        bool loop = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    OpenALDevice(void* device, void* context, int maxVoices);
    void Record(float realDelta);
    unsigned BufferFor(const AudioClipPtr& clip);
    unsigned TakeSource();
    void Apply(unsigned source, const VoiceParams& p);
    bool SourcePlaying(unsigned source) const;
    void Release(std::map<VoiceId, Voice>::iterator it);

    void* device_;
    void* context_;
    std::string name_;
    int maxVoices_;
    int sourcesMade_ = 0;
    std::vector<unsigned> freeSources_;
    std::map<VoiceId, Voice> voices_;
    std::map<std::uint64_t, Buffer> buffers_;
    VoiceId next_ = 1;
    ListenerParams listener_;
    // Recording (loopback) only.
    void (*renderSamples_)(void*, void*, int) = nullptr;
    WavStreamWriter recording_;
    double pendingFrames_ = 0;
    std::vector<float> mixBuffer_;
};

}  // namespace Engine
