#pragma once
// Plays clips from a scene object. One main clip (Play/Stop, optionally looped) plus any
// number of one-shots layered on top (PlayOneShot), all following the source's volume and
// pitch. Playback runs on real time: a time scale of 0 does not pause it.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    // Designer fields, read whenever the source plays and once per frame while it plays.
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    // Plays the clip whenever the source becomes enabled.
    bool playOnAwake = false;
    // 0: plays at the listener (2D); 1: fully positioned at the object (3D); between: the
    // sound is heard from a point that far from the listener towards the object.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Restarts the main clip from the beginning. Nothing plays while the source is
    // disabled or its object inactive (logged).
    void Play();
    // Plays `oneShot` once on top of whatever plays; `volumeScale` multiplies `volume`.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    // The main clip or any one-shot is playing.
    bool isPlaying() const;
    // Seconds into the main clip; SetTime seeks it (restarting it at that point).
    float time() const;
    void SetTime(float seconds);
    int playingOneShots() const;

    ~AudioSource() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Pushes volume, pitch, loop and position to the playing voices and forgets finished
    // ones. The audio system calls it for every source each frame.
    void Refresh();
    static const std::vector<AudioSource*>& All();

private:
    VoiceParams Params(float volumeScale) const;
    bool CanPlay(const char* what) const;

    VoiceId main_ = kNoVoice;
    float startAt_ = 0.0f;
    struct Shot {
        VoiceId voice;
        float scale;
    };
    std::vector<Shot> shots_;
};

}  // namespace Engine
