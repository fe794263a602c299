#pragma once
// Plays every sound effect of a game scene by name. A few audio sources act as voices; a
// request takes the first idle one and is dropped when all are busy.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace Quorvale::Sound {

class SoundController : public Engine::Component {
public:
    // Designer-set: the voices, tried in this order.
    std::vector<Engine::Ref<Engine::AudioSource>> sources;
    // Designer-set: every clip the scene can play, found by its name.
    std::vector<Engine::AudioClipPtr> sounds;
    // Clip name -> clip, built on the first frame.
    std::map<std::string, Engine::AudioClipPtr> soundDictionary;

    // The most recently created controller (null once it is destroyed). Asking while there
    // is none is logged, once until a controller appears again: a scene built without one
    // is silent, and that should not go unnoticed.
    static SoundController* Instance();

    void Awake() override;
    void Start() override;

    // Plays the clip named `sound` once on the first idle voice, `volume` scaling its level
    // and `pitch` its speed (1 = unchanged).
    void Play(const std::string& sound, float volume, float pitch);

private:
    static inline Engine::Ref<SoundController> instance_;
    static inline bool reportedNone_ = false;
    std::set<std::string> reportedMissing_;
};

}  // namespace Quorvale::Sound
