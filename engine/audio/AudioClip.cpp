/*
 * Holds the samples of a clip and lets them be dropped and made again on demand. Create checks the
 * input and builds the clip; ReleaseSamples frees the memory if a reload function is set, and the
 * next data() call runs that function. The frame count is stored apart from the samples, so length
 * queries work while they are gone.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      id_(g_nextClipId.fetch_add(1)) {
    // Set in the body because frames_ is declared before channels_, so an initializer would read
    // channels_ too early.
    frames_ = channels_ > 0 ? data_.size() / static_cast<std::size_t>(channels_) : 0;
}

const std::vector<float>& AudioClip::data() const {
    if (released_) {
        released_ = false;
        std::vector<float> back = reload_ ? reload_() : std::vector<float>{};
        // The reload must return exactly the original count: 100 stereo frames need 200 floats.
        if (back.size() != frames_ * static_cast<std::size_t>(channels_)) {
            // Silence of the right length keeps every reader in bounds.
            Log::Error("Audio clip '" + name_ + "': its samples could not be made again");
            back.assign(frames_ * static_cast<std::size_t>(channels_), 0.0f);
        }
        data_ = std::move(back);
    }
    return data_;
}

void AudioClip::SetReload(Reload reload) const {
    reload_ = std::move(reload);
}

bool AudioClip::ReleaseSamples() const {
    if (released_ || !reload_ || data_.empty())
        return false;
    // Swapping with a temporary frees the memory, where clear() would keep the capacity. A
    // reference obtained earlier from data() now sees an empty vector.
    std::vector<float>().swap(data_);
    released_ = true;
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("Audio clip '" + name + "': " + std::to_string(channels) +
                   " channels (only mono and stereo are supported)");
        return nullptr;
    }
    if (frequency <= 0) {
        Log::Error("Audio clip '" + name + "': sample rate " + std::to_string(frequency));
        return nullptr;
    }
    // Five samples in stereo would leave half a frame, so they are refused.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("Audio clip '" + name + "': sample count is not a whole number of frames");
        return nullptr;
    }
    for (float& s : samples)
        if (!std::isfinite(s))
            s = 0.0f;
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

float AudioClip::Peak() const {
    float p = 0.0f;
    // Going through data() brings released samples back into memory.
    for (float s : data())
        p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace Engine
