#pragma once
// WAV output: a clip as 16-bit PCM, for listening to synthesized sounds outside the game,
// and a float stream for recording what the game plays.
#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Writes atomically; false (logged) on failure.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace Engine

namespace Engine {

// Streams interleaved 32-bit float samples into a WAV file as they come (a run's whole audio
// output can be long). The file appears under its name only once Close succeeds; until then
// it is "<path>.part". Samples are stored as they are, so levels above 1 stay visible.
class WavStreamWriter {
public:
    WavStreamWriter() = default;
    ~WavStreamWriter();
    WavStreamWriter(const WavStreamWriter&) = delete;
    WavStreamWriter& operator=(const WavStreamWriter&) = delete;

    // False (logged) when the file cannot be created.
    bool Open(const std::string& path, int channels, int frequency);
    void Write(const float* interleaved, std::size_t frames);
    // Completes the header and moves the file into place; false (logged) on failure.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    std::size_t framesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 2;
    int frequency_ = 44100;
    std::size_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace Engine
