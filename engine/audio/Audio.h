#pragma once
// The process-wide audio device. The app calls Initialize once at start (silent for
// --headless); anything that plays before that gets the silent device.
#include <string>

#include "engine/audio/AudioDevice.h"

namespace Engine::Audio {

// Opens OpenAL output unless `silent`; falls back to the silent device when no output
// opens. Replaces an earlier device (its voices end). Returns true when real output is on.
bool Initialize(bool silent);
// Records the mix to a WAV file instead of playing it (OpenAL Soft's loopback device, which
// needs no sound card); the file is completed by Shutdown. Falls back to the silent device
// (logged) when recording cannot start, and returns false then.
bool InitializeRecording(const std::string& wavPath);
// Installs a given device (tests pass a silent device with a voice limit).
void SetDevice(std::unique_ptr<AudioDevice> device);
void Shutdown();
bool IsInitialized();
// The current device; the silent one when none was initialized.
AudioDevice& Device();

}  // namespace Engine::Audio
