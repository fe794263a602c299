#pragma once
// A block of PCM samples: mono or stereo, interleaved floats in [-1, 1], at a sample rate.
// Clips are shared (sources and voices hold them) and never change once made.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Null (with a log line) when the channel count is not 1 or 2, the rate is not positive
    // or the sample count is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel).
    std::size_t samples() const { return frames_; }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    // Makes the samples again first when they were released (see ReleaseSamples).
    const std::vector<float>& data() const;
    // Unique per clip for the whole run; back ends key their uploaded buffers by it.
    std::uint64_t id() const { return id_; }

    // Largest absolute sample value.
    float Peak() const;

    // How to make the very same samples again (the sound cache, the synthesizer). Part of
    // where the samples come from, not of what they are, so it may be set on a shared clip.
    using Reload = std::function<std::vector<float>()>;
    void SetReload(Reload reload) const;
    // Once a device holds its own copy, the samples here are a second one: they go when the
    // clip can make them again. True when they went.
    bool ReleaseSamples() const;
    bool HasSamples() const { return !released_; }

    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

private:
    std::string name_;
    mutable std::vector<float> data_;
    mutable Reload reload_;
    mutable bool released_ = false;
    std::size_t frames_ = 0;
    int channels_;
    int frequency_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
