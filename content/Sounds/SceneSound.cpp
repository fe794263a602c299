/*
 * Puts the listener on the host before it looks up the sound template, so a missing template costs
 * the scene its controller but not its listener.
 */
#include "content/Sounds/SceneSound.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"

namespace Content {

Engine::GameObject* AddSceneSound(Engine::Scene& scene, Engine::GameObject* listenerHost) {
    // A host that already carries a listener keeps it, so a repeated call doesn't stack a second
    // one.
    if (listenerHost && !listenerHost->GetComponent<Engine::AudioListener>())
        listenerHost->AddComponent<Engine::AudioListener>();
    Engine::GameObject* sound = Engine::Templates::Instantiate(
        kSoundControllerTemplate, Engine::Vec3::zero, Engine::Quaternion(1, 0, 0, 0));
    if (!sound) {
        Engine::Log::Error("Scene '" + scene.name() +
                           "': the sound controller template is missing; the scene is silent");
        return nullptr;
    }
    sound->SetName("SoundController");
    return sound;
}

}  // namespace Content
