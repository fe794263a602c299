#pragma once
// Audio start-up for the executable: the output device (silent for --headless), every
// synthesized clip, and the frame system that keeps sources and the listener up to date.
namespace App {

// Call once after the runtime exists and before the first scene loads. Returns true when
// real sound output is on.
bool StartAudio(bool headless);
void StopAudio();

}  // namespace App
