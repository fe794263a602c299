// The scene's sound player: eight voices at the listener and every synthesized clip.
#include "content/ContentRegistry.h"
#include "content/Sounds/SceneSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "game/Sound/SoundController.h"

namespace Content {
namespace {

constexpr int kVoices = 8;

// Stores the builder under kSoundControllerTemplate, the same constant AddSceneSound instantiates
// by, so renaming the template there reaches both sides.
void Register() {
    Engine::Templates::Register(kSoundControllerTemplate, [](Engine::GameObject& root) {
        auto* controller = root.AddComponent<Quorvale::Sound::SoundController>();
        // Makes Voice0 to Voice7 as children of the root and appends their sources in that order,
        // so raising kVoices is enough to give the controller more voices.
        for (int i = 0; i < kVoices; ++i) {
            Engine::GameObject* voice = Engine::GameObject::Create("Voice" + std::to_string(i));
            voice->transform()->SetParent(root.transform(), false);
            auto* source = voice->AddComponent<Engine::AudioSource>();
            source->spatialBlend = 0.0f;
            controller->sources.emplace_back(source);
        }
        controller->sounds = Engine::SoundLibrary::All();
    });
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content
