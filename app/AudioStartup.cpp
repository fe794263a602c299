#include "app/AudioStartup.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"

namespace App {

bool StartAudio(bool headless, const std::string& recordTo) {
    const bool on = recordTo.empty() ? Engine::Audio::Initialize(headless)
                                     : Engine::Audio::InitializeRecording(recordTo);
    // Read from the cache (or synthesized) while the rest of the game starts.
    Engine::SoundLibrary::LoadFolderInBackground("Sounds");
    Engine::AudioSystem::Ensure();
    return on;
}

void StopAudio() {
    Engine::Audio::Shutdown();
}

}  // namespace App
