/*
 * Plays clips by name on whichever voice is idle. Awake publishes the instance and Start fills the
 * name table, so a Play before Start finds no clip. Empty entries, duplicates and unknown names
 * are logged and skipped; they do not stop the game.
 */
#include "game/Sound/SoundController.h"

namespace Quorvale::Sound {

SoundController* SoundController::Instance() {
    SoundController* current = instance_.get();
    if (!current && !reportedNone_) {
        reportedNone_ = true;
        Engine::Log::Warning(
            "SoundController: the scene has no sound controller; its sounds "
            "are not played");
    }
    return current;
}

void SoundController::Awake() {
    instance_ = this;
    // Arms the warning again for a later scene that has no controller.
    reportedNone_ = false;
}

void SoundController::Start() {
    for (const Engine::AudioClipPtr& clip : sounds) {
        if (!clip) {
            Engine::Log::Error("SoundController: an empty entry in the sound list was skipped");
            continue;
        }
        // Names must be unique; the first clip of a name is kept.
        if (!soundDictionary.emplace(clip->name(), clip).second)
            Engine::Log::Error("SoundController: duplicate sound name '" + clip->name() +
                               "'; the first is kept");
    }
}

void SoundController::Play(const std::string& sound, float volume, float pitch) {
    Engine::AudioSource* voice = nullptr;
    for (const auto& source : sources) {
        Engine::AudioSource* s = source.get();
        if (s && !s->isPlaying()) {
            voice = s;
            break;
        }
    }
    // Checked before the name, so a request dropped for lack of a voice does not report a missing
    // sound.
    if (!voice)
        return;
    auto it = soundDictionary.find(sound);
    if (it == soundDictionary.end()) {
        // insert succeeds only the first time, so each unknown name is logged once per controller.
        if (reportedMissing_.insert(sound).second)
            Engine::Log::Warning("SoundController: no sound named '" + sound + "'");
        return;
    }
    voice->pitch = pitch;
    voice->PlayOneShot(it->second, volume);
}

}  // namespace Quorvale::Sound
