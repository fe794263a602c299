#pragma once
// Audio start-up for the executable: the output device (silent for --headless), every
// synthesized clip, and the frame system that keeps sources and the listener up to date.
#include <string>

namespace App {

// Call once after the runtime exists and before the first scene loads. With `recordTo` the
// mix goes to that WAV file instead of a sound card (headless too). Returns true when real
// sound output (or the recording) is on.
bool StartAudio(bool headless, const std::string& recordTo = {});
void StopAudio();

}  // namespace App
