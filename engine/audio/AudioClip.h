#pragma once
// A block of PCM samples: mono or stereo, interleaved floats in [-1, 1], at a sample rate.
// Clips are shared (sources and voices hold them) and never change once made.
#include <cstdint>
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
    std::size_t samples() const { return data_.size() / static_cast<std::size_t>(channels_); }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    // Unique per clip for the whole run; back ends key their uploaded buffers by it.
    std::uint64_t id() const { return id_; }

    // Largest absolute sample value.
    float Peak() const;

    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

private:
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
