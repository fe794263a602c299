#pragma once
// 16-bit PCM WAV output of a clip, for listening to synthesized sounds outside the game.
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Writes atomically; false (logged) on failure.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace Engine
