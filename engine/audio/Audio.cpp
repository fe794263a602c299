/*
 * Owns the one audio device of the process in a single slot that the functions here fill, replace
 * or empty.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/OpenALDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"

namespace Engine::Audio {
namespace {
std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
}  // namespace

bool Initialize(bool silent) {
    // The old device is destroyed before another is opened, so the two never exist side by side.
    Slot().reset();
    if (!silent) {
        if (auto al = OpenALDevice::Open()) {
            Slot() = std::move(al);
            return true;
        }
    }
    Slot() = std::make_unique<SilentAudioDevice>();
    Log::Info(silent ? "Audio: silent device (asked for)" : "Audio: silent device (no output)");
    return false;
}

bool InitializeRecording(const std::string& wavPath) {
    Slot().reset();
    if (auto rec = OpenALDevice::OpenRecorder(wavPath)) {
        Slot() = std::move(rec);
        return true;
    }
    Slot() = std::make_unique<SilentAudioDevice>();
    Log::Warning("Audio: silent device (recording to " + wavPath + " failed)");
    return false;
}

void SetDevice(std::unique_ptr<AudioDevice> device) {
    Slot() = std::move(device);
}

void Shutdown() {
    Slot().reset();
}

bool IsInitialized() {
    return Slot() != nullptr;
}

AudioDevice& Device() {
    // Callers get a device even before Initialize or after Shutdown. Creating it here fills the
    // slot, so IsInitialized returns true from then on.
    if (!Slot())
        Slot() = std::make_unique<SilentAudioDevice>();
    return *Slot();
}

}  // namespace Engine::Audio
