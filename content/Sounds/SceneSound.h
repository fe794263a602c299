#pragma once
// The one place a scene gets its sound: every builder of a scene that plays sounds calls
// AddSceneSound, so game code always finds a SoundController and the mix is heard from the
// camera.
namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Content {

inline constexpr const char* kSoundControllerTemplate = "SoundController";

// Creates the scene's SoundController (its voices and every synthesized clip) and puts the
// audio listener on `listenerHost` (the main camera; null leaves the listener at the world
// origin). Returns the controller's object, or null (logged) when the template is missing.
Engine::GameObject* AddSceneSound(Engine::Scene& scene, Engine::GameObject* listenerHost);

}  // namespace Content
